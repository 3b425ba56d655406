#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "ble/simulated_central.h"
#include "entities/ble_device.h"
#include "entities/refresh_log.h"
#include "reactive/registry.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "time/virtual_scheduler.h"
#include "utils/device_key.h"
#include "utils/image_bin.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "utils/recording_overlay.h"
#include "store/box_store.h"
#include "stand_ins_test.h"

inline const QByteArray kTestKey = "0123456789abcdef0123456789abcdef";

// Lets a test start a task and go on advancing time itself; out stays empty for as long as the
// task is running.
template <typename T>
QCoro::Task<> storeResult(QCoro::Task<T> task, std::optional<T>* out) {
  *out = co_await std::move(task);
}

inline QCoro::Task<> storeDone(QCoro::Task<> task, bool* done) {
  co_await std::move(task);
  *done = true;
}

inline SimDeviceSpec simDevice(const QString& name, quint64 address, const QString& fault = "none") {
  SimDeviceSpec s;
  s.name = name;
  s.address = address;
  s.fault = *SimFault::parse(fault);
  return s;
}

// A bitmap with some structure, so LZO has something to do; `size` bytes.
inline QByteArray patternBitmap(int size) {
  QByteArray b(size, '\0');
  quint32 x = 12345;
  // Of every 291 bytes the first 97 are pseudo-random and the other 194 hold a value that changes
  // only every 300 bytes, so both poorly and well compressible stretches occur. The fixed seed
  // makes each call return the same bytes.
  for (int i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = (i / 97) % 3 == 0 ? char(x >> 24) : char(i / 300);
  }
  return b;
}

// Virtual time, a fresh registry, the simulated central behind BlePlusService, a deviceBox in a
// temporary folder, and recording overlay and notices.
class BleFixture : public StandInsTest {
 protected:
  void SetUp() override {
    installStandIns(kTestKey, QString());
    ASSERT_TRUE(dir.isValid());
    BoxStore::init(dir.path());
  }

  // Registers both services over a simulated central with these devices.
  void start(QList<SimDeviceSpec> descriptions, SimulatedCentral::Options options = {}) {
    auto c = std::make_shared<SimulatedCentral>(descriptions, kTestKey, *vs, options);
    central = c.get();
    ble = &BlePlusService::registerService(std::make_shared<BlePlusService>(c));
    auto devicesService = std::make_shared<BleDeviceService>();
    bool done = false;
    storeDone(devicesService->init(), &done);
    vs->runUntil([&] { return done; }, 1000);
    bound = &Registry::instance().put(devicesService);
  }

  // The limit is virtual time, ten minutes by default. An empty result means the task did not
  // finish within it.
  template <typename T>
  std::optional<T> run(QCoro::Task<T> task, qint64 maxMs = 10LL * 60 * 1000) {
    std::optional<T> out;
    storeResult(std::move(task), &out);
    vs->runUntil([&] { return out.has_value(); }, maxMs);
    return out;
  }
  bool runVoid(QCoro::Task<> task, qint64 maxMs = 10LL * 60 * 1000) {
    bool done = false;
    storeDone(std::move(task), &done);
    vs->runUntil([&] { return done; }, maxMs);
    return done;
  }

  // A device as stored: the address only, no live handle.
  static BleDevice storedDevice(const QString& name, quint64 address, int battery = 50) {
    BleAdvertisement ad;
    ad.name = name;
    // The battery level goes into the high byte of the id: 50 gives 0x3201.
    ad.manufacturerSpecificData << ManufacturerData{quint16(battery << 8 | 1), {}};
    return BleDevice(ad, 1000, QString(), BlePeripheral::fromAddress(address), -60, 1000);
  }

  QTemporaryDir dir;
  // Null until start(), and replaced each time it is called again.
  SimulatedCentral* central = nullptr;
  BlePlusService* ble = nullptr;
  BleDeviceService* bound = nullptr;
};
