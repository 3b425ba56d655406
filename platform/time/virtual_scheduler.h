#pragma once

#include <map>
#include <utility>

#include "scheduler.h"

// Virtual time for tests: nothing runs until the test advances the clock, and a 60-second
// time-out passes in microseconds. Events due at the same time run in the order they were scheduled.
class VirtualScheduler : public Scheduler {
 public:
  explicit VirtualScheduler(qint64 wallStartMs = 1735689600000) : clock_(this, wallStartMs) {}

  TimerId schedule(qint64 delayMs, std::function<void()> fn) override;
  void cancel(TimerId id) override;
  const Clock& clock() const override { return clock_; }

  // Virtual milliseconds since construction.
  qint64 elapsedMs() const { return now_; }
  // Moves the wall clock (not the monotonic one) by `deltaMs`, as a user changing the system time.
  void shiftWallClock(qint64 deltaMs) { clock_.wallOffset += deltaMs; }

  // Runs everything due within the next `ms`, then leaves the clock at now + ms.
  void advance(qint64 ms);
  // Runs events until none is left or `maxMs` of virtual time passed; returns false if some remain.
  bool runUntilIdle(qint64 maxMs = 24LL * 3600 * 1000);
  // Runs events until `done()` holds or `maxMs` passed; returns done().
  bool runUntil(const std::function<bool()>& done, qint64 maxMs = 24LL * 3600 * 1000);
  // Runs the single next event (advancing the clock to it); false when none is pending.
  bool step();
  bool idle() const { return queue_.empty(); }

 private:
  struct VClock : Clock {
    VClock(VirtualScheduler* s, qint64 wall) : s(s), wallStart(wall) {}
    qint64 nowMs() const override { return wallStart + wallOffset + s->now_; }
    qint64 monotonicMs() const override { return s->now_; }
    VirtualScheduler* s;
    qint64 wallStart;
    qint64 wallOffset = 0;
  };

  VClock clock_;
  qint64 now_ = 0;
  TimerId next_ = 0;
  // (due time, id) -> callback; ids grow, so equal times keep their order.
  std::map<std::pair<qint64, TimerId>, std::function<void()>> queue_;
  std::map<TimerId, qint64> dueOf_;
};
