#include "pictavo/page/tween.h"

#include <algorithm>

namespace pictavo {

Tween::Tween(Scheduler& scheduler, QEasingCurve curve) : scheduler_(&scheduler), timer_(scheduler), curve_(curve) {}

void Tween::forward(qint64 ms, std::function<void(double)> tick, std::function<void()> done) {
  run(1, ms, std::move(tick), std::move(done));
}

void Tween::reverse(qint64 ms, std::function<void(double)> tick, std::function<void()> done) {
  run(0, ms, std::move(tick), std::move(done));
}

void Tween::run(double target, qint64 ms, std::function<void(double)> tick, std::function<void()> done) {
  timer_.cancel();
  from_ = t_;
  target_ = target;
  // A partly run tween covers the rest of the way in its share of the time.
  duration_ = qint64(ms * std::abs(target - t_) + 0.5);
  start_ = scheduler_->monotonicMs();
  tick_ = std::move(tick);
  done_ = std::move(done);
  // Even a tween with nothing left to run ends on a later turn, never inside the call that starts it.
  timer_.start(std::clamp<qint64>(duration_, 0, kFrameMs), [this] { step(); });
}

void Tween::step() {
  const double elapsed = duration_ > 0 ? double(scheduler_->monotonicMs() - start_) / double(duration_) : 1;
  const double k = std::clamp(elapsed, 0.0, 1.0);
  t_ = from_ + (target_ - from_) * k;
  if (k >= 1) t_ = target_;
  // The callbacks may destroy this tween: take them first.
  if (k >= 1) {
    auto tick = std::move(tick_);
    auto done = std::exchange(done_, nullptr);
    if (tick) tick(value());
    if (done) done();
    return;
  }
  const qint64 left = duration_ - (scheduler_->monotonicMs() - start_);
  timer_.start(std::clamp<qint64>(left, 1, kFrameMs), [this] { step(); });
  if (tick_) {
    const auto tick = tick_;
    tick(value());
  }
}

}  // namespace pictavo
