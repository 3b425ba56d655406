#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "scheduler.h"

// A one-shot result that callbacks complete and coroutines await, optionally with a time-out.
// Waiters resume on the scheduler's next turn, never inside the completing call.
template <typename T = std::monostate>
class Completer {
  struct Guard {
    bool resumed = false;
    Scheduler* scheduler = nullptr;  // set when the wait has a time-out
    Scheduler::TimerId timeout = 0;
  };
  struct Waiter {
    std::coroutine_handle<> handle;
    std::shared_ptr<Guard> guard;  // shared with the waiter's time-out
  };
  struct State {
    std::optional<T> value;
    std::vector<Waiter> waiters;
  };

 public:
  Completer() : s_(std::make_shared<State>()) {}

  bool isCompleted() const { return s_->value.has_value(); }
  const std::optional<T>& value() const { return s_->value; }

  // The first completion wins; later ones are ignored and return false.
  bool complete(T v = T{}) {
    if (s_->value) return false;
    s_->value = std::move(v);
    auto waiters = std::move(s_->waiters);
    for (auto& w : waiters) resumeOnce(w);
    return true;
  }

  struct Awaiter {
    std::shared_ptr<State> s;
    bool await_ready() const noexcept { return s->value.has_value(); }
    void await_suspend(std::coroutine_handle<> h) { s->waiters.push_back({h, std::make_shared<Guard>()}); }
    T await_resume() const { return *s->value; }
  };
  // co_await c.wait() -> T
  Awaiter wait() const { return Awaiter{s_}; }

  struct TimeoutAwaiter {
    std::shared_ptr<State> s;
    qint64 ms;
    Scheduler* scheduler;
    bool await_ready() const noexcept { return s->value.has_value(); }
    void await_suspend(std::coroutine_handle<> h) {
      Waiter w{h, std::make_shared<Guard>()};
      w.guard->scheduler = scheduler;
      s->waiters.push_back(w);
      w.guard->timeout = scheduler->schedule(ms, [w] {
        w.guard->timeout = 0;
        resumeNow(w);
      });
    }
    std::optional<T> await_resume() const { return s->value; }
  };
  // co_await c.waitFor(ms) -> the value, or nothing when `ms` passed first.
  TimeoutAwaiter waitFor(qint64 ms, Scheduler& scheduler = Scheduler::instance()) const {
    return TimeoutAwaiter{s_, ms, &scheduler};
  }

 private:
  static void resumeNow(const Waiter& w) {
    if (w.guard->resumed) return;
    w.guard->resumed = true;
    // A completed wait leaves no time-out behind (virtual time must not run on to it).
    if (w.guard->timeout) w.guard->scheduler->cancel(std::exchange(w.guard->timeout, 0));
    w.handle.resume();
  }
  static void resumeOnce(const Waiter& w) {
    Scheduler::instance().schedule(0, [w] { resumeNow(w); });
  }

  std::shared_ptr<State> s_;
};
