/*
 * Holds the process-wide scheduler and creates a Qt one on first use if none has been installed.
 */
#include "scheduler.h"

#include "qt_scheduler.h"

namespace {
std::shared_ptr<Scheduler>& current() {
  static std::shared_ptr<Scheduler> s;
  return s;
}
}  // namespace

Scheduler& Scheduler::instance() {
  auto& s = current();
  if (!s) s = std::make_shared<QtScheduler>();
  return *s;
}

void Scheduler::setInstance(std::shared_ptr<Scheduler> s) { current() = std::move(s); }
