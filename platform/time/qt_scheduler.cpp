/*
 * Runs one-shot callbacks from Qt timer events, with two hashes linking Qt's timer ids and the
 * scheduler's own ids in both directions.
 */
#include "qt_scheduler.h"

#include <QDateTime>
#include <QTimerEvent>

qint64 SystemClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

Scheduler::TimerId QtScheduler::schedule(qint64 delayMs, std::function<void()> fn) {
  const int qtId = startTimer(std::chrono::milliseconds(std::max<qint64>(0, delayMs)), Qt::PreciseTimer);
  const TimerId id = ++next_;
  byQtId_.insert(qtId, {id, std::move(fn)});
  qtIdOf_.insert(id, qtId);
  return id;
}

void QtScheduler::cancel(TimerId id) {
  auto it = qtIdOf_.find(id);
  if (it == qtIdOf_.end()) return;
  killTimer(it.value());
  byQtId_.remove(it.value());
  qtIdOf_.erase(it);
}

void QtScheduler::timerEvent(QTimerEvent* e) {
  const int qtId = e->timerId();
  // Qt timers repeat until killed.
  killTimer(qtId);
  auto entry = byQtId_.take(qtId);
  qtIdOf_.remove(entry.first);
  // Both entries are gone by now, so a callback that cancels its own id does nothing.
  if (entry.second) entry.second();
}
