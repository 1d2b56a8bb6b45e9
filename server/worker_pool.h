#pragma once
// Threads that run requests handed over by the connection loop, and hand back their
// answers. A finished job is queued for the loop and the loop is woken through `wake`.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct WorkDone {
  int Fd;
  uint64_t Serial;  // the connection's, so an answer never goes to a reused descriptor
  std::string Bytes;
  int Status;
  bool KeepAlive;
};

class WorkerPool {
 public:
  WorkerPool(int threads, int wakeFd);
  ~WorkerPool();
  void Add(std::function<WorkDone()> job);
  // Answers finished since the last call.
  std::vector<WorkDone> TakeDone();
  // True when every job handed over has finished, within `seconds`.
  bool WaitIdle(double seconds);
  // Ends the threads; only after WaitIdle returned true.
  void Join();

 private:
  void Work();
  int wakeFd_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_, idle_;
  std::deque<std::function<WorkDone()>> jobs_;
  std::vector<WorkDone> done_;
  int running_ = 0;
  bool stopping_ = false;
};
