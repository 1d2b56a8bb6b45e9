#pragma once
// A periodic timer whose event runs on the main thread inside message processing. Its
// thread sleeps until the next tick is due (an interval after the last one was due),
// hands it to the main thread and waits until the handler has run; ticks are never
// queued, so at most one is pending. A main thread that runs each tick within the interval
// keeps the ticks at their period; one that stalls longer loses the time.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using TTimerClock = std::chrono::steady_clock;

// When the tick after one due at `lastDue` is due, the handler having just run at `now`:
// a period after the last was due, so the time the main thread took to run it is not
// added to the period. A tick run up to four periods after the next one was due is
// followed by that one at once, and so on one tick per message pass, so a slow frame or a
// short stall of the machine costs the game clock nothing once the frames are quick again;
// one run later still starts the count afresh a period from now, so a long stall is not
// made up. A timer not yet counting (just enabled, interval changed) waits a period from
// now.
TTimerClock::time_point NextTickDue(bool counting, TTimerClock::time_point lastDue,
                                    TTimerClock::time_point now, TTimerClock::duration period);

class TThreadedTimer {
 public:
  TThreadedTimer();
  ~TThreadedTimer();
  void SetInterval(int milliseconds);
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  std::function<void()> OnTimer;

  // Runs the pending tick's handler, if one is pending, and releases the timer thread.
  // Called by message processing on the main thread. Returns true when a tick ran.
  bool RunPendingTick();
  bool TickPending() const { return pending_; }

 private:
  void ThreadMain();
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> pending_{false};
  std::atomic<bool> enabled_{false};
  bool running_ = false;  // main thread: the handler is running now
  bool stop_ = false;
  int interval_ = 30;
  TTimerClock::time_point due_;  // when the last tick was due
  bool counting_ = false;                       // due_ holds for the ticks that follow
};

// Called on a timer's thread when it has handed a tick over, so that a main thread
// resting until the next window-system event wakes up (the application installs it).
extern void (*TimerWakesMainThread)();

// Every timer with a pending tick is run by message processing.
void RunPendingTimerTicks();
