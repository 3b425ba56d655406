/*
 * Simulates time with a queue sorted by due time and id. Running an event moves the clock to it,
 * and a second map gives cancel() the due time it needs to rebuild the queue key.
 */
#include "virtual_scheduler.h"

Scheduler::TimerId VirtualScheduler::schedule(qint64 delayMs, std::function<void()> fn) {
  const TimerId id = ++next_;
  const qint64 due = now_ + std::max<qint64>(0, delayMs);
  queue_.emplace(std::make_pair(due, id), std::move(fn));
  dueOf_.emplace(id, due);
  return id;
}

void VirtualScheduler::cancel(TimerId id) {
  auto it = dueOf_.find(id);
  if (it == dueOf_.end()) return;
  queue_.erase({it->second, id});
  dueOf_.erase(it);
}

bool VirtualScheduler::step() {
  if (queue_.empty()) return false;
  auto it = queue_.begin();
  now_ = std::max(now_, it->first.first);
  // The callback is moved out and both entries are erased before the call, so it can schedule or
  // cancel freely.
  auto fn = std::move(it->second);
  dueOf_.erase(it->first.second);
  queue_.erase(it);
  fn();
  return true;
}

void VirtualScheduler::advance(qint64 ms) {
  const qint64 until = now_ + ms;
  while (!queue_.empty() && queue_.begin()->first.first <= until) step();
  // With one event due at 30, advance(100) still ends at 100.
  now_ = until;
}

bool VirtualScheduler::runUntilIdle(qint64 maxMs) {
  const qint64 until = now_ + maxMs;
  while (!queue_.empty() && queue_.begin()->first.first <= until) step();
  return queue_.empty();
}

bool VirtualScheduler::runUntil(const std::function<bool()>& done, qint64 maxMs) {
  const qint64 until = now_ + maxMs;
  while (!done() && !queue_.empty() && queue_.begin()->first.first <= until) step();
  return done();
}
