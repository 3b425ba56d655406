#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "app_pages.h"
#include "reactive/registry.h"
#include "services/config_store.h"
#include "services/storage_service.h"
#include "utils/recording_overlay.h"

// A registry with real preferences and configuration in a temporary folder, the route table, and
// recording stand-ins for the overlay and the notices.
class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    Registry::instance().clear();
    Registry::instance().put(std::make_shared<AppPages>());
    auto storage = std::make_shared<StorageService>(dir_.filePath("prefs.ini"));
    runSync(storage->init());
    Registry::instance().put(storage);
    const QString docs = dir_.filePath("docs");
    auto config = std::make_shared<ConfigStore>([docs] { return docs; });
    runSync(config->init());
    Registry::instance().put(config);
    loading_ = std::make_shared<RecordingLoading>();
    notices_ = std::make_shared<RecordingNotices>();
    Loading::install(loading_);
    Notices::install(notices_);
  }
  void TearDown() override {
    Loading::install(nullptr);
    Notices::install(nullptr);
    Registry::instance().clear();
  }

  template <typename Task>
  static void runSync(Task&& t) {
    QCoro::waitFor(std::forward<Task>(t));
  }

  QTemporaryDir dir_;
  std::shared_ptr<RecordingLoading> loading_;
  std::shared_ptr<RecordingNotices> notices_;
};
