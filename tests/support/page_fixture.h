#pragma once
// The real services behind the pages, over simulated devices in virtual time: preferences and
// configuration in a temporary folder, the six boxes there, the route table, and recording stand-ins
// for the overlay and the notices. Widget tests build their page on top and drive it; `io` makes
// box writes fail on demand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "app_pages.h"
#include "ble/simulated_central.h"
#include "failing_io.h"
#include "reactive/registry.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "services/config_store.h"
#include "services/info_service.h"
#include "services/refresh_logs.h"
#include "services/storage_service.h"
#include "services/template_service.h"
#include "stand_ins_test.h"
#include "store/box_store.h"
#include "time/virtual_scheduler.h"
#include "utils/device_key.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "utils/recording_overlay.h"

namespace page_fixture {

template <typename T>
QCoro::Task<> store(QCoro::Task<T> task, std::optional<T>* out) {
  *out = co_await std::move(task);
}
inline QCoro::Task<> markDone(QCoro::Task<> task, bool* done) {
  co_await std::move(task);
  *done = true;
}

inline const QByteArray kKey = "0123456789abcdef0123456789abcdef";

}  // namespace page_fixture

class PageFixture : public StandInsTest {
 protected:
  // Subclasses may set these before calling PageFixture::SetUp().
  QList<SimDeviceSpec> simulatedDevices;  // none by default
  SimulatedCentral::Options centralOptions;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    installStandIns(page_fixture::kKey, QStringLiteral("\n"));

    Registry::instance().put(std::make_shared<AppPages>());
    auto storage = std::make_shared<StorageService>(dir.filePath("prefs.ini"));
    runVoid(storage->init());
    Registry::instance().put(storage);
    const QString docs = dir.filePath("docs");
    auto config = std::make_shared<ConfigStore>([docs] { return docs; });
    runVoid(config->init());
    Registry::instance().put(config);
    BoxStore::init(dir.filePath("docs/Table Files/db"), io);

    auto c = std::make_shared<SimulatedCentral>(simulatedDevices, page_fixture::kKey, *vs, centralOptions);
    central = c.get();
    ble = &BlePlusService::registerService(std::make_shared<BlePlusService>(c));
    auto devices = std::make_shared<BleDeviceService>();
    runVoid(devices->init());
    bound = &Registry::instance().put(devices);
    auto templ = std::make_shared<TemplateService>();
    runVoid(templ->init());
    templates = &Registry::instance().put(templ);
    auto info = std::make_shared<InfoService>();
    runVoid(info->init());
    infos = &Registry::instance().put(info);
    auto logs = std::make_shared<RefreshLogsService>();
    std::optional<RefreshLogsService*> started;
    page_fixture::store(logs->init(), &started);
    vs->runUntil([&] { return started.has_value(); }, 60000);
    engine = &Registry::instance().put(logs);
  }

  // Runs a coroutine to its end on virtual time (and the Qt event loop, for the workers).
  template <typename T>
  std::optional<T> run(QCoro::Task<T> task, qint64 maxMs = 10LL * 60 * 1000) {
    std::optional<T> out;
    page_fixture::store(std::move(task), &out);
    runUntil([&] { return out.has_value(); }, maxMs);
    return out;
  }
  bool runVoid(QCoro::Task<> task, qint64 maxMs = 10LL * 60 * 1000) {
    bool done = false;
    page_fixture::markDone(std::move(task), &done);
    runUntil([&] { return done; }, maxMs);
    return done;
  }
  // Virtual time and Qt's own events (queued calls, deleteLater, worker results) until `done` holds.
  bool runUntil(const std::function<bool()>& done, qint64 maxMs = 10LL * 60 * 1000) {
    const qint64 end = vs->elapsedMs() + maxMs;
    for (;;) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (done()) return true;
      if (vs->elapsedMs() >= end) return false;
      if (!vs->step()) {
        if (engine && engine->binsInProgress() > 0) {
          QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
          continue;
        }
        QApplication::processEvents();
        return done();
      }
    }
  }
  // Lets `ms` of virtual time pass, with Qt's events in between.
  void advance(qint64 ms) {
    QApplication::processEvents();
    vs->advance(ms);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The boxes' file calls: `io->failFromNow()` makes every later box write fail.
  std::shared_ptr<FailingIo> io = std::make_shared<FailingIo>();
  QTemporaryDir dir;
  SimulatedCentral* central = nullptr;
  BlePlusService* ble = nullptr;
  BleDeviceService* bound = nullptr;
  TemplateService* templates = nullptr;
  InfoService* infos = nullptr;
  RefreshLogsService* engine = nullptr;
};
