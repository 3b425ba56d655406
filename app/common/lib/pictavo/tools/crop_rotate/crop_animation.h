#pragma once

// The crop tool's animations on the scheduler, so tests step them in virtual time. Both kinds are
// owned by the tool's state: destroying it cancels every pending step, so nothing runs on after the
// tool is gone. Both can be finished at once (done settles what is still moving before it reads the
// result).

#include <functional>
#include <map>

#include "time/scheduler.h"

namespace pictavo {

// The curves the tool uses.
enum class Curve { linear, decelerate };
// decelerate: 1 − (1 − t)².
double applyCurve(Curve curve, double t);

inline constexpr qint64 kFrameMs = 16;

// A tween between two values driven from 0 to 1 over its duration (the turn and the fit zoom).
class AnimationController {
 public:
  explicit AnimationController(qint64 durationMs, Scheduler& scheduler = Scheduler::instance());
  AnimationController(const AnimationController&) = delete;
  AnimationController& operator=(const AnimationController&) = delete;
  ~AnimationController() { scheduler_->cancel(timer_); }

  void setDuration(qint64 ms) { duration_ = ms; }
  qint64 duration() const { return duration_; }

  // The animated value becomes `value` for good (no tween).
  void setConstant(double value);
  // The animated value becomes a tween from `begin` to `end` over the controller's progress.
  void setTween(double begin, double end, Curve curve);
  // Progress back to 0 (stops a run without completing it), then runs to 1. A duration of 0
  // completes at once, inside this call.
  void resetAndForward();
  // A running controller jumps to its end and completes now.
  void finish();

  double value() const;
  double end() const { return end_; }
  bool isAnimating() const { return timer_ != 0; }

  // Each step of a run, and its completion (after the last step).
  std::function<void()> onTick;
  std::function<void()> onCompleted;

 private:
  void step();
  void complete();

  Scheduler* scheduler_;
  Scheduler::TimerId timer_ = 0;
  qint64 duration_;
  qint64 runDuration_ = 0;
  qint64 start_ = 0;
  double progress_ = 1;
  double begin_ = 0, end_ = 0;
  Curve curve_ = Curve::linear;
};

// Timed loops: a callback about 60 times a second with the curve's value of the elapsed share, then
// once with 1.0, then `onDone`. Several run at once. The first call happens inside `run`; the last
// wait is cut to the time left, so a loop of D ms ends exactly D ms after it started.
class TimedLoops {
 public:
  using Id = quint64;
  explicit TimedLoops(Scheduler& scheduler = Scheduler::instance()) : scheduler_(&scheduler) {}
  TimedLoops(const TimedLoops&) = delete;
  TimedLoops& operator=(const TimedLoops&) = delete;
  ~TimedLoops() { cancelAll(); }

  Id run(qint64 durationMs, Curve curve, std::function<void(double)> callback, std::function<void()> onDone = {});
  // Stops a loop without its last call.
  void cancel(Id id);
  void cancelAll();
  // Runs the loop's last call and `onDone` now.
  void finish(Id id);
  // Finishes every loop, oldest first, including loops they start meanwhile.
  void finishAll();
  bool isRunning(Id id) const { return loops_.count(id) != 0; }
  bool anyRunning() const { return !loops_.empty(); }

 private:
  struct Loop {
    qint64 start;
    qint64 duration;
    Curve curve;
    std::function<void(double)> callback;
    std::function<void()> onDone;
    Scheduler::TimerId timer = 0;
  };
  void step(Id id);
  void end(Id id);

  Scheduler* scheduler_;
  Id next_ = 0;
  std::map<Id, Loop> loops_;
};

}  // namespace pictavo
