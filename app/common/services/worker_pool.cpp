/*
 * Runs encoding jobs on a private thread pool. submit moves the job and its message into the
 * closure, so the caller's own objects may go away; compute awaits that future and unwraps its
 * error.
 */
#include "services/worker_pool.h"

#include <QException>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

WorkerPool::WorkerPool(int workers) {
  pool_.setMaxThreadCount(workers);
  pool_.setExpiryTimeout(-1);  // workers never retire
}

WorkerPool::~WorkerPool() { pool_.waitForDone(); }

void WorkerPool::start() {
  for (int i = 0; i < pool_.maxThreadCount(); ++i) pool_.start([] {});
}

QFuture<QByteArray> WorkerPool::submit(WorkerJob job, BitmapMessage message) {
  return QtConcurrent::run(&pool_, [job = std::move(job), message = std::move(message)] { return job(message); });
}

QCoro::Task<QByteArray> WorkerPool::compute(WorkerJob job, BitmapMessage message) {
  QFuture<QByteArray> future = submit(std::move(job), std::move(message));
  // QtConcurrent wraps an exception that is not a QException in QUnhandledException. If the
  // wrapper holds no original, it is passed on itself.
  try {
    co_return co_await future;
  } catch (const QUnhandledException& e) {
    // Give the caller the job's own error, not Qt's wrapper.
    if (e.exception()) std::rethrow_exception(e.exception());
    throw;
  }
}
