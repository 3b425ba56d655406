#pragma once

#include <QList>
#include <functional>
#include <qcoro/qcorotask.h>

#include "reactive/observable.h"

// Runs argument-less asynchronous tasks, at most `maxConcurrent` at a time, in push order.
class TaskQueue {
 public:
  using Task = std::function<QCoro::Task<>()>;

  TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  Observable<int> maxConcurrent{3};
  Observable<int> running{0};
  QList<Task> tasks;

  // Appends the task and starts processing; returns at once. A task pushed while the queue is full
  // is picked up by the loop of a running task when that one ends.
  void push(Task task);

 private:
  QCoro::Task<> process();
};
