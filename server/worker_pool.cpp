/*
 * Runs jobs on a fixed set of threads sharing one mutex: Add queues a job, Work runs it outside
 * the lock, queues its answer in done_ and wakes the loop through wakeFd_ to call TakeDone.
 * running_ lets WaitIdle wait for nothing queued and nothing running.
 */
#include "worker_pool.h"

#include <unistd.h>

#include <chrono>

WorkerPool::WorkerPool(int threads, int wakeFd) : wakeFd_(wakeFd) {
  for (int i = 0; i < threads; i++) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  // Threads still busy (a database that never answers) are left to the process's exit.
  for (auto& t : threads_)
    if (t.joinable()) t.detach();
}

void WorkerPool::Add(std::function<WorkDone()> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(job));
  ready_.notify_one();
}

std::vector<WorkDone> WorkerPool::TakeDone() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<WorkDone> out;
  out.swap(done_);
  return out;
}

bool WorkerPool::WaitIdle(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                        [this] { return jobs_.empty() && running_ == 0; });
}

void WorkerPool::Join() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Work() {
  for (;;) {
    std::function<WorkDone()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
      // Once stopping, a thread leaves only after the queue is empty, so jobs queued before Join
      // still run.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      running_++;
    }
    // Run unlocked so other threads and TakeDone are not held up by a slow job.
    WorkDone done = job();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_.push_back(std::move(done));
      running_--;
      if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
    uint64_t one = 1;
    // Written after the answer is queued, so the woken loop finds it; a failed write is ignored.
    ssize_t ignored = write(wakeFd_, &one, sizeof one);
    (void)ignored;
  }
}
