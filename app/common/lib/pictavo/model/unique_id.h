#pragma once

#include <QString>
#include <functional>

#include "time/scheduler.h"

namespace pictavo {

// A 28-character id: the current time in whole seconds, base 36, padded to 8, then 20 random
// letters and digits. One generator, seeded once, serves every id of the process, so ids made in
// the same second still differ. Ids name layers, strokes, captures and worker threads.
QString generateUniqueId();

// A restartable delay: each call cancels the pending run and starts the delay again.
class Debounce {
 public:
  explicit Debounce(qint64 delayMs, Scheduler& scheduler = Scheduler::instance()) : delayMs_(delayMs), timer_(scheduler) {}
  void operator()(std::function<void()> fn) { timer_.start(delayMs_, std::move(fn)); }
  void dispose() { timer_.cancel(); }
  bool isPending() const { return timer_.isActive(); }
  qint64 delayMs() const { return delayMs_; }

 private:
  qint64 delayMs_;
  Timer timer_;
};

}  // namespace pictavo
