/*
 * Backs the scheduler interface with Qt timers and system time, keeping wall time and elapsed time
 * on separate sources.
 */
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

#include "scheduler.h"

class SystemClock : public Clock {
 public:
  SystemClock() { mono_.start(); }
  qint64 nowMs() const override;
  qint64 monotonicMs() const override { return mono_.elapsed(); }

 private:
  QElapsedTimer mono_;
};

// Production scheduler on QTimer.
class QtScheduler : public QObject, public Scheduler {
 public:
  TimerId schedule(qint64 delayMs, std::function<void()> fn) override;
  void cancel(TimerId id) override;
  const Clock& clock() const override { return clock_; }

 protected:
  void timerEvent(QTimerEvent* e) override;

 private:
  SystemClock clock_;
  // Incremented before use, so the first id is 1 and Timer can keep 0 for "not running".
  TimerId next_ = 0;
  QHash<int, std::pair<TimerId, std::function<void()>>> byQtId_;
  QHash<TimerId, int> qtIdOf_;
};
