#pragma once

// A value that runs from 0 to 1 (forward) or back to 0 (reverse) over a duration on the scheduler,
// eased in and out. The editor's fades run on it, so tests drive them in virtual time.

#include <QEasingCurve>
#include <functional>

#include "time/scheduler.h"

namespace pictavo {

class Tween {
 public:
  explicit Tween(Scheduler& scheduler = Scheduler::instance(), QEasingCurve curve = QEasingCurve::InOutCubic);

  // `tick` receives the eased value on every step (and the end value last); `done` runs at the end.
  void forward(qint64 durationMs, std::function<void(double)> tick, std::function<void()> done = {});
  void reverse(qint64 durationMs, std::function<void(double)> tick, std::function<void()> done = {});
  void stop() { timer_.cancel(); }

  bool isRunning() const { return timer_.isActive(); }
  double value() const { return curve_.valueForProgress(t_); }  // eased
  double progress() const { return t_; }                         // linear, 0 to 1

  static constexpr qint64 kFrameMs = 16;

 private:
  void run(double target, qint64 durationMs, std::function<void(double)> tick, std::function<void()> done);
  void step();

  Scheduler* scheduler_;
  Timer timer_;
  QEasingCurve curve_;
  double t_ = 0;
  double from_ = 0, target_ = 0;
  qint64 start_ = 0, duration_ = 0;
  std::function<void(double)> tick_;
  std::function<void()> done_;
};

}  // namespace pictavo
