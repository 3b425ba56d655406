/*
 * Starts waiting tasks while a slot is free; each process loop takes further tasks until none is
 * left.
 */
#include "services/task_queue.h"

#include <exception>

#include "utils/log.h"

// Replaces the header's initial 3, so tasks run one by one until a caller raises the limit.
TaskQueue::TaskQueue() { maxConcurrent.set(1); }

void TaskQueue::push(Task task) {
  tasks.append(std::move(task));
  process();
}

QCoro::Task<> TaskQueue::process() {
  while (running() < maxConcurrent() && !tasks.isEmpty()) {
    // Held in this frame because a suspended coroutine lambda still reads its captures from the
    // closure.
    Task task = tasks.takeFirst();
    running.set(running() + 1);
    try {
      co_await task();
    } catch (const std::exception& e) {
      log::error(e);
    } catch (...) {
      log::error("unknown error");
    }
    running.set(running() - 1);
  }
}
