/*
 * Sends jobs through WorkerPool and waits for them with QCoro::waitFor, which runs an event loop,
 * so timers keep firing on the UI thread. The concurrency test holds its jobs at a shared
 * semaphore while a UI timer watches the counters and opens it. The other tests cover an exception
 * travelling back to the awaiting coroutine and real encoding on the workers.
 */
#include "services/worker_pool.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>

#include "qt_app.h"

namespace {

// Jobs block on a gate until the UI thread has seen the pool saturated.
struct Gate {
  std::atomic<int> running{0};
  std::atomic<int> peak{0};
  std::atomic<int> started{0};
  QSemaphore open;
};

QByteArray gatedJob(Gate& gate, const BitmapMessage& m) {
  const int now = ++gate.running;
  ++gate.started;
  int seen = gate.peak.load();
  // A failed exchange reloads seen, so the loop ends once this count is stored or another thread
  // has stored one at least as high.
  while (now > seen && !gate.peak.compare_exchange_weak(seen, now)) {
  }
  gate.open.acquire();
  --gate.running;
  return QByteArray::number(m.rotation) + '@' + QByteArray::number(quintptr(QThread::currentThread()));
}

// All five jobs are submitted before the first await, so they can overlap. The index travels in
// the rotation field, and results come out in submission order whichever job ends first.
QCoro::Task<QList<QByteArray>> runFive(WorkerPool& pool, Gate& gate) {
  std::vector<QCoro::Task<QByteArray>> tasks;
  for (int i = 0; i < 5; ++i)
    tasks.push_back(pool.compute([&gate](const BitmapMessage& m) { return gatedJob(gate, m); }, {{}, {}, i}));
  QList<QByteArray> out;
  for (auto& t : tasks) out << co_await t;
  co_return out;
}

QCoro::Task<QString> failing(WorkerPool& pool) {
  try {
    co_await pool.compute([](const BitmapMessage&) -> QByteArray { throw std::runtime_error("broken layer"); },
                          {});
  } catch (const std::runtime_error& e) {
    co_return QString::fromUtf8(e.what());
  }
  // Reached only if nothing was thrown; the empty text then fails the caller's comparison.
  co_return QString();
}

}  // namespace

TEST(WorkerPool, RunsAtMostThreeJobsWhileTheUiThreadRuns) {
  testApp();
  WorkerPool pool;
  pool.start();
  Gate gate;
  int ticks = 0, saturatedTicks = 0;
  QTimer timer;
  timer.setInterval(2);
  // Five saturated ticks at 2 ms give about 10 ms for a surplus job to start. release(5) then
  // hands one permit to each job.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    // Some time saturated, so a fourth worker would show; the fallback keeps a broken pool from hanging.
    if ((gate.running >= 3 && ++saturatedTicks == 5) || ticks == 5000) gate.open.release(5);
  });
  timer.start();
  const QList<QByteArray> results = QCoro::waitFor(runFive(pool, gate));
  timer.stop();

  EXPECT_EQ(gate.peak, 3);
  EXPECT_EQ(gate.started, 5);
  EXPECT_GE(saturatedTicks, 5);
  ASSERT_EQ(results.size(), 5);
  const QByteArray ui = QByteArray::number(quintptr(QThread::currentThread()));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(results[i].startsWith(QByteArray::number(i) + '@')) << results[i].toStdString();
    EXPECT_FALSE(results[i].endsWith('@' + ui));
  }
}

TEST(WorkerPool, AThrowingJobFailsItsResult) {
  testApp();
  WorkerPool pool;
  EXPECT_EQ(QCoro::waitFor(failing(pool)), "broken layer");
  // The pool still serves after a failure.
  const auto ok = [](const BitmapMessage& m) { return QByteArray::number(m.colors.size()); };
  EXPECT_EQ(QCoro::waitFor(pool.compute(ok, {{}, {1, 2, 3}, 0})), "3");
}

TEST(WorkerPool, EncodesOnTheWorkers) {
  testApp();
  WorkerPool pool;
  QImage white(296, 152, QImage::Format_RGBA8888);
  white.fill(Qt::white);
  const BitmapMessage m{{white}, {0xFF000000, 0xFFFFFFFF, 0xFFFF0000}, 270};
  EXPECT_EQ(QCoro::waitFor(pool.compute(imgImagesToBin, m)), imgImagesToBin(m));
}
