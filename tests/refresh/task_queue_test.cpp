/*
 * Runs TaskQueue on virtual time to show that tasks go one after another and that one that throws
 * does not stop the rest. The jobs write start and end lines with the clock's reading into a
 * shared trace, so the expected times are exact.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <stdexcept>

#include "services/task_queue.h"
#include "time/virtual_scheduler.h"
#include "utils/log.h"

namespace {

struct Trace {
  QStringList lines;
};

// Parameters are taken by value so the suspended coroutine keeps its own copies. A failing job
// throws after its delay and leaves a start line without an end.
QCoro::Task<> job(std::shared_ptr<Trace> trace, QString name, qint64 ms, bool fails) {
  trace->lines << name + QStringLiteral(" start ") + QString::number(Scheduler::instance().monotonicMs());
  co_await Scheduler::instance().delay(ms);
  if (fails) throw std::runtime_error("job failed");
  trace->lines << name + QStringLiteral(" end ") + QString::number(Scheduler::instance().monotonicMs());
}

}  // namespace

// One at a time in push order; a task pushed while another runs waits for it; a failing task is
// logged and the queue goes on.
TEST(TaskQueue, RunsOneAtATimeAndSurvivesFailures) {
  auto vs = std::make_shared<VirtualScheduler>();
  Scheduler::setInstance(vs);
  QString logged;
  const auto previous = log::setOutput([&](log::Logger, log::Level, const QString& framed) { logged += framed; });
  auto trace = std::make_shared<Trace>();
  {
    TaskQueue q;
    EXPECT_EQ(q.maxConcurrent(), 1);
    q.push([trace] { return job(trace, "a", 1000, false); });
    q.push([trace] { return job(trace, "b", 500, true); });
    EXPECT_EQ(q.running(), 1);
    EXPECT_EQ(q.tasks.size(), 1);
    vs->advance(1200);
    // Pushed at 1200 while b runs: a took 0 to 1000 and b fails at 1500, so c runs from 1500 to
    // 1600.
    q.push([trace] { return job(trace, "c", 100, false); });
    vs->runUntilIdle();
    EXPECT_EQ(q.running(), 0);
    EXPECT_TRUE(q.tasks.isEmpty());
  }
  EXPECT_EQ(trace->lines, QStringList({"a start 0", "a end 1000", "b start 1000", "c start 1500", "c end 1600"}));
  EXPECT_TRUE(logged.contains("job failed"));
  log::setOutput(previous);
  Scheduler::setInstance(nullptr);
}
