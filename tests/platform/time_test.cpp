/*
 * Checks timers, delays and completers against a virtual clock, then the Qt scheduler against a
 * real event loop. The fixture installs a fresh virtual scheduler as the global instance for each
 * test. Time there moves only when a test calls advance, step or runUntilIdle, so long delays
 * finish at once and end times can be compared exactly.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include "time/completer.h"
#include "time/qt_scheduler.h"
#include "time/virtual_scheduler.h"

namespace {

class VirtualTime : public ::testing::Test {
 protected:
  void SetUp() override { Scheduler::setInstance(vs); }
  void TearDown() override { Scheduler::setInstance(nullptr); }
  std::shared_ptr<VirtualScheduler> vs = std::make_shared<VirtualScheduler>();
};

// Callers drop the returned task; a QCoro coroutine starts at once and keeps running without it.
// The pointers must therefore stay valid until it finishes.
QCoro::Task<> sleeper(Scheduler* s, qint64 ms, std::vector<qint64>* woke) {
  co_await s->delay(ms);
  woke->push_back(s->monotonicMs());
}

// The completer is taken by value, yet completing the caller's copy resumes this wait, so copies
// share state.
QCoro::Task<> waiter(Completer<int> c, qint64 timeout, std::vector<std::optional<int>>* out) {
  out->push_back(co_await c.waitFor(timeout));
}

}  // namespace

TEST_F(VirtualTime, RunsInDueOrderAndKeepsSchedulingOrderForEqualTimes) {
  std::vector<int> order;
  vs->schedule(20, [&] { order.push_back(3); });
  vs->schedule(10, [&] { order.push_back(1); });
  auto cancelled = vs->schedule(10, [&] { order.push_back(99); });
  vs->schedule(10, [&] { order.push_back(2); });
  vs->cancel(cancelled);
  // The clock lands on 15 although nothing is due then; runUntilIdle() later stops at 20, the last
  // entry's time.
  vs->advance(15);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(vs->elapsedMs(), 15);
  vs->runUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(vs->elapsedMs(), 20);
}

TEST_F(VirtualTime, WallClockShiftLeavesTheMonotonicClockAlone) {
  const qint64 wall = vs->nowMs();
  vs->shiftWallClock(-3600 * 1000);
  vs->advance(5);
  EXPECT_EQ(vs->nowMs(), wall - 3600 * 1000 + 5);
  EXPECT_EQ(vs->monotonicMs(), 5);
}

TEST_F(VirtualTime, CoroutineDelaysTakeVirtualTime) {
  std::vector<qint64> woke;
  // Both sleepers start at time 0, so the later call with the shorter delay wakes first.
  sleeper(vs.get(), 60000, &woke);
  sleeper(vs.get(), 1000, &woke);
  vs->runUntilIdle();
  EXPECT_EQ(woke, (std::vector<qint64>{1000, 60000}));
}

TEST_F(VirtualTime, CompleterWithTimeOut) {
  struct Case {
    qint64 completeAt;  // -1: never
    qint64 timeout;
    std::optional<int> expected;
    qint64 endsAt;
  };
  const Case cases[] = {
      {9999, 10000, 7, 9999},
      {10001, 10000, std::nullopt, 10000},
      {-1, 500, std::nullopt, 500},
  };
  for (const auto& c : cases) {
    auto local = std::make_shared<VirtualScheduler>();
    Scheduler::setInstance(local);
    Completer<int> done;
    std::vector<std::optional<int>> out;
    waiter(done, c.timeout, &out);
    if (c.completeAt >= 0) local->schedule(c.completeAt, [&] { done.complete(7); });
    // Stops as soon as the waiter reports. In the second case that is at 10000, before the
    // completion queued for 10001 runs.
    while (out.empty() && local->step()) {
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.expected);
    EXPECT_EQ(local->elapsedMs(), c.endsAt);
    // A wait that completed leaves no stray time-out in the queue.
    if (c.expected) {
      EXPECT_TRUE(local->idle());
    }
  }
}

TEST_F(VirtualTime, CompletingTwiceKeepsTheFirstValueAndResumesNextTurn) {
  Completer<int> c;
  std::vector<std::optional<int>> out;
  waiter(c, 1000, &out);
  EXPECT_TRUE(c.complete(1));
  EXPECT_FALSE(c.complete(2));
  EXPECT_TRUE(out.empty());  // not resumed inside complete()
  // One step delivers the queued resumption, well before the 1000 ms time-out.
  vs->step();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], 1);
}

TEST(QtSchedulerTest, FiresAndCancelsOnTheEventLoop) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  QtScheduler s;
  std::vector<int> fired;
  auto id = s.schedule(1, [&] { fired.push_back(1); });
  s.schedule(0, [&] { fired.push_back(0); });
  s.cancel(id);
  s.schedule(5, [&] { fired.push_back(2); });
  QEventLoop loop;
  // Ends exec(), leaving ample time for the 5 ms callback.
  QTimer::singleShot(100, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(fired, (std::vector<int>{0, 2}));
  EXPECT_GE(s.nowMs(), 1735689600000);
}
