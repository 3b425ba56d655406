#pragma once

#include <QByteArray>
#include <QFuture>
#include <QThreadPool>
#include <functional>
#include <qcoro/qcorotask.h>

#include "utils/bitmap_encoder.h"

// An encoding job: imgImagesToBin or imgImagesDithererToUint8List (or anything of their shape).
using WorkerJob = std::function<QByteArray(const BitmapMessage&)>;

// The encoder's own workers, apart from the global thread pool. Jobs beyond the worker count wait in
// the pool's queue. The message is copied into the worker and the result copied back.
class WorkerPool {
 public:
  explicit WorkerPool(int workers = 3);
  ~WorkerPool();  // waits for running jobs

  // Brings the workers up without waiting for them; they then live as long as the pool.
  void start();
  int workerCount() const { return pool_.maxThreadCount(); }
  // No job runs or waits (their results may still be on their way to the awaiting thread).
  bool idle() const { return pool_.activeThreadCount() == 0; }

  // The job's result; an exception thrown by the job is rethrown here, on the awaiting thread.
  QCoro::Task<QByteArray> compute(WorkerJob job, BitmapMessage message);

  // The same as a future, for callers outside coroutines (exceptions arrive wrapped by QtConcurrent).
  QFuture<QByteArray> submit(WorkerJob job, BitmapMessage message);

 private:
  QThreadPool pool_;
};
