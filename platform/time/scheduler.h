#pragma once

#include <QtGlobal>
#include <coroutine>
#include <functional>
#include <memory>

// Wall time for stored times, a monotonic reading for waits.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the epoch.
  virtual qint64 nowMs() const = 0;
  // Milliseconds on a clock that never goes back.
  virtual qint64 monotonicMs() const = 0;
};

// Every wait in the program goes through the scheduler: production runs it on QTimer, tests on
// virtual time. All callbacks run on the UI thread.
class Scheduler {
 public:
  using TimerId = quint64;

  virtual ~Scheduler() = default;

  // Runs `fn` once after `delayMs` (0: on the next turn, after what is already due).
  virtual TimerId schedule(qint64 delayMs, std::function<void()> fn) = 0;
  // Cancelling an unknown or fired timer does nothing.
  virtual void cancel(TimerId id) = 0;
  virtual const Clock& clock() const = 0;

  qint64 nowMs() const { return clock().nowMs(); }
  qint64 monotonicMs() const { return clock().monotonicMs(); }

  // co_await scheduler.delay(ms)
  struct DelayAwaiter {
    Scheduler* scheduler;
    qint64 ms;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { scheduler->schedule(ms, [h] { h.resume(); }); }
    void await_resume() const noexcept {}
  };
  DelayAwaiter delay(qint64 ms) { return DelayAwaiter{this, ms}; }

  // The scheduler the program runs on; tests install a virtual one.
  static Scheduler& instance();
  static void setInstance(std::shared_ptr<Scheduler> s);
};

// A time-out or delay that cancels its previous timer when started again, and on destruction.
class Timer {
 public:
  explicit Timer(Scheduler& s = Scheduler::instance()) : s_(&s) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { cancel(); }

  void start(qint64 ms, std::function<void()> fn) {
    cancel();
    id_ = s_->schedule(ms, [this, fn = std::move(fn)] {
      id_ = 0;
      fn();
    });
  }
  void cancel() {
    if (id_) s_->cancel(std::exchange(id_, 0));
  }
  bool isActive() const { return id_ != 0; }

 private:
  Scheduler* s_;
  Scheduler::TimerId id_ = 0;
};
