/*
 * Drives animations as chains of single timers, each step setting the next. Progress comes from
 * the monotonic time elapsed and not from a count of steps, so a late timer skips ahead instead of
 * lengthening the run. AnimationController holds one tween that can be restarted, while TimedLoops
 * keeps several loops by id. Both deliver the end value before they report completion.
 */
#include "pictavo/tools/crop_rotate/crop_animation.h"

#include <algorithm>
#include <utility>

namespace pictavo {

// Decelerate starts fast: 0.5 becomes 0.75.
double applyCurve(Curve curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (curve == Curve::decelerate) return 1 - (1 - t) * (1 - t);
  return t;
}

// ---- AnimationController --------------------------------------------------------------------------

AnimationController::AnimationController(qint64 durationMs, Scheduler& scheduler)
    : scheduler_(&scheduler), duration_(durationMs) {}

void AnimationController::setConstant(double value) {
  // With equal ends the value no longer depends on the progress, even in the middle of a run.
  begin_ = end_ = value;
  curve_ = Curve::linear;
}

void AnimationController::setTween(double begin, double end, Curve curve) {
  begin_ = begin;
  end_ = end;
  curve_ = curve;
}

double AnimationController::value() const { return begin_ + (end_ - begin_) * applyCurve(curve_, progress_); }

void AnimationController::resetAndForward() {
  scheduler_->cancel(std::exchange(timer_, 0));
  progress_ = 0;
  // Copied so that setDuration during a run affects only the next one.
  runDuration_ = duration_;
  if (runDuration_ <= 0) {
    complete();
    return;
  }
  start_ = scheduler_->monotonicMs();
  timer_ = scheduler_->schedule(std::min(kFrameMs, runDuration_), [this] { step(); });
}

void AnimationController::step() {
  timer_ = 0;
  const qint64 elapsed = scheduler_->monotonicMs() - start_;
  if (elapsed >= runDuration_) {
    complete();
    return;
  }
  progress_ = double(elapsed) / double(runDuration_);
  // The next timer is set before onTick, so a tick that finishes or restarts the run can cancel
  // it. A run of 100 ms with punctual timers steps at 16, 32 and so on to 96, then waits 4.
  timer_ = scheduler_->schedule(std::min(kFrameMs, runDuration_ - elapsed), [this] { step(); });
  if (onTick) onTick();
}

void AnimationController::finish() {
  // Does nothing when idle, so a finished run does not complete twice.
  if (timer_) complete();
}

void AnimationController::complete() {
  // The timer is cleared before the callbacks, so they see isAnimating() as false and onCompleted
  // may start a new run.
  scheduler_->cancel(std::exchange(timer_, 0));
  progress_ = 1;
  if (onTick) onTick();
  if (onCompleted) onCompleted();
}

// ---- TimedLoops -----------------------------------------------------------------------------------

TimedLoops::Id TimedLoops::run(qint64 durationMs, Curve curve, std::function<void(double)> callback,
                               std::function<void()> onDone) {
  // Ids only rise, so the map's order is the order of starting, which finishAll relies on.
  const Id id = ++next_;
  loops_[id] = Loop{scheduler_->monotonicMs(), std::max<qint64>(durationMs, 0), curve, std::move(callback),
                    std::move(onDone)};
  // The first callback runs before the caller has the id. With a duration of 0 the loop is already
  // over when run returns.
  step(id);
  return id;
}

void TimedLoops::step(Id id) {
  auto it = loops_.find(id);
  if (it == loops_.end()) return;
  Loop& loop = it->second;
  loop.timer = 0;
  const qint64 elapsed = scheduler_->monotonicMs() - loop.start;
  if (elapsed >= loop.duration) {
    end(id);
    return;
  }
  loop.timer = scheduler_->schedule(std::min(kFrameMs, loop.duration - elapsed), [this, id] { step(id); });
  // The callback may start, finish or cancel loops (this one too): call a copy.
  const auto callback = loop.callback;
  // The arguments are worked out before the call, so `loop` is not touched after the callback may
  // have erased it.
  if (callback) callback(applyCurve(loop.curve, double(elapsed) / double(loop.duration)));
}

void TimedLoops::end(Id id) {
  auto it = loops_.find(id);
  if (it == loops_.end()) return;
  Loop loop = std::move(it->second);
  // Erased before the callbacks, so finishing or cancelling the same id from within them finds
  // nothing and onDone runs once.
  loops_.erase(it);
  scheduler_->cancel(loop.timer);
  if (loop.callback) loop.callback(1.0);
  if (loop.onDone) loop.onDone();
}

void TimedLoops::cancel(Id id) {
  auto it = loops_.find(id);
  if (it == loops_.end()) return;
  scheduler_->cancel(it->second.timer);
  loops_.erase(it);
}

void TimedLoops::cancelAll() {
  for (auto& [id, loop] : loops_) scheduler_->cancel(loop.timer);
  loops_.clear();
}

void TimedLoops::finish(Id id) { end(id); }

void TimedLoops::finishAll() {
  // A loop's end may start another; a bound keeps a loop that restarts itself from spinning here.
  for (int i = 0; i < 64 && !loops_.empty(); ++i) end(loops_.begin()->first);
}

}  // namespace pictavo
