#pragma once
// What the service and page tests put in place of the program's process-wide parts, and take away
// again after each test: virtual time, an empty registry, the device key, the recording overlay and
// notices, the log gathered into `logText`; the boxes are closed at the end.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <memory>

#include "reactive/registry.h"
#include "store/box_store.h"
#include "time/virtual_scheduler.h"
#include "utils/device_key.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "utils/recording_overlay.h"

class StandInsTest : public ::testing::Test {
 protected:
  // Each framed log event goes into `logText` followed by `eventEnd`.
  void installStandIns(const QByteArray& deviceKey, const QString& eventEnd) {
    Scheduler::setInstance(vs);
    Registry::instance().clear();
    DeviceKey::set(deviceKey);
    loading = std::make_shared<RecordingLoading>(*vs);
    notices = std::make_shared<RecordingNotices>();
    Loading::install(loading);
    Notices::install(notices);
    previousOutput = log::setOutput(
        [this, eventEnd](log::Logger, log::Level, const QString& framed) { logText += framed + eventEnd; });
  }

  void TearDown() override {
    log::setOutput(previousOutput);
    Loading::install(nullptr);
    Notices::install(nullptr);
    DeviceKey::set(std::nullopt);
    Registry::instance().clear();
    BoxStore::closeForTests();
    Scheduler::setInstance(nullptr);
  }

  std::shared_ptr<VirtualScheduler> vs = std::make_shared<VirtualScheduler>();
  std::shared_ptr<RecordingLoading> loading;
  std::shared_ptr<RecordingNotices> notices;
  log::Output previousOutput;
  QString logText;
};
