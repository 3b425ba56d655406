#pragma once
// Each case gets an empty template box in a temporary folder, virtual time and captured log lines.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <qcoro/qcorotask.h>

#include "reactive/registry.h"
#include "store/box_store.h"
#include "time/virtual_scheduler.h"
#include "utils/log.h"

// QCoro's waitFor never returns from a task that throws: await it here instead.
inline QCoro::Task<bool> throwsError(QCoro::Task<> task) {
  try {
    co_await task;
  } catch (const std::exception&) {
    co_return true;
  }
  co_return false;
}

class TemplateFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "template_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    BoxStore::init(dir.path());
    Scheduler::setInstance(scheduler);
    previousOutput = log::setOutput([this](log::Logger, log::Level, const QString& framed) { logLines << framed; });
  }
  void TearDown() override {
    log::setOutput(previousOutput);
    Scheduler::setInstance(nullptr);
    BoxStore::closeForTests();
    Registry::instance().clear();
  }

  bool logged(const QString& text) const {
    for (const QString& l : logLines)
      if (l.contains(text)) return true;
    return false;
  }

  QTemporaryDir dir;
  std::shared_ptr<VirtualScheduler> scheduler = std::make_shared<VirtualScheduler>();
  log::Output previousOutput;
  QStringList logLines;
};
