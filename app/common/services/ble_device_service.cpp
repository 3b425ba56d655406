/*
 * Keeps the bound devices in memory and refreshes their battery state from advertisements.
 * updateBattery marks the devices, listens on the BlePlusService event bus and waits, while
 * takeReport strikes off each device that advertises. Both share one BatteryRun, and whatever is
 * left in its pending list at the end is the failure list. The isBatteryUpdating flags also tell
 * BlePlusService that the scan is still needed.
 */
#include "services/ble_device_service.h"

#include <algorithm>

#include "reactive/registry.h"
#include "services/ble_plus_service.h"
#include "services/ble_tasks.h"
#include "time/completer.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "store/box_loader.h"
#include "store/box_store.h"

BleDeviceService::BleDeviceService() : BleDeviceService(BoxStore::deviceBox()) {}

BleDeviceService::BleDeviceService(zelt::Box& deviceBox) : box_(&deviceBox) {}

BleDeviceService& BleDeviceService::to() { return Registry::instance().find<BleDeviceService>(); }

QCoro::Task<> BleDeviceService::registerService() {
  auto service = std::make_shared<BleDeviceService>();
  co_await service->init();
  Registry::instance().put(std::move(service));
}

QCoro::Task<> BleDeviceService::init() {
  QList<BleDevicePtr> loaded = loadBox(
      *box_, [](const ValueMap& map) { return makeObservable(BleDevice::fromJson(Value(map))); },
      UndecodableRule::deleteByKey, [](const QString& error) { log::error("BleDeviceService.init", error); });
  // Newest first; records with an equal createTime keep the order in which they were loaded.
  std::stable_sort(loaded.begin(), loaded.end(),
                   [](const BleDevicePtr& a, const BleDevicePtr& b) { return a->value().createTime > b->value().createTime; });
  bleDevices.assign(loaded);
  co_return;
}

namespace {

// Shared by the waiting coroutine and its listener. pending shrinks with each report, while count
// keeps the number first asked for.
struct BatteryRun {
  QList<BleDevicePtr> pending;
  qsizetype count = 0;
  Completer<bool> finished;
};

void takeReport(const std::shared_ptr<BatteryRun>& run, const DiscoveryEvent& e) {
  if (run->finished.isCompleted() || !isDeviceAdvertisement(e.advertisement)) return;
  const QString id = e.peripheral.addressText();
  const auto it = std::find_if(run->pending.begin(), run->pending.end(),
                               [&](const BleDevicePtr& d) { return d->value().deviceId() == id; });
  if (it == run->pending.end()) return;
  // Copied out because the erase below invalidates the iterator. Once erased, further
  // advertisements of this device are ignored, so it is saved and announced once per run.
  const BleDevicePtr device = *it;
  run->pending.erase(it);
  device->update([&](BleDevice& d) {
    d.advertisement = e.advertisement;
    d.updateTime = Scheduler::instance().nowMs();
    d.isBatteryUpdating = false;
  });
  log::smSuccess("更新电量成功: " + id, device->value().battery());
  runDetached(device->value().save(), QStringLiteral("save device"));
  // Tests the size of the request, not what remains: 5 devices give a notice each, 6 give none at
  // all.
  if (run->count <= BleDeviceService::kSnackbarLimit) {
    Notice n;
    n.title = id;
    n.message = QStringLiteral("电量更新成功");
    n.position = Notice::Position::bottom;
    n.durationMs = 2000;
    n.maxWidth = 400;
    n.background = 0xFF4CAF50;
    Notices::notice(n);
  }
  if (run->pending.isEmpty()) run->finished.complete(true);
}

}  // namespace

QCoro::Task<QList<BleDevicePtr>> BleDeviceService::updateBattery(QList<BleDevicePtr> devices) {
  BlePlusService& ble = BlePlusService::to();
  if (ble.state.value() != BleAdapterState::poweredOn) {
    Loading::showError(QStringLiteral("蓝牙未打开"));
    co_return devices;
  }
  if (bleDevices.isEmpty()) {
    Loading::showError(QStringLiteral("请先添加设备"));
    co_return devices;
  }
  try {
    co_await ble.startScan();
  } catch (const std::exception&) {
    Loading::showError(QStringLiteral("蓝牙未打开"));
    co_return devices;
  }
  // Set only after startScan has returned, so the early exits above leave no device marked as
  // updating.
  for (const BleDevicePtr& d : devices) d->update([](BleDevice& b) { b.isBatteryUpdating = true; });

  auto run = std::make_shared<BatteryRun>();
  run->pending = devices;
  run->count = devices.size();
  // Any fresh report counts, also one of a device the running scan already listed (it makes no
  // new-device event).
  Subscription sub = ble.eventBus.listen<DiscoveryEvent>([run](const DiscoveryEvent& e) { takeReport(run, e); });
  // Only a report completes the run otherwise, so an empty request would sit out the full 60 s.
  if (run->pending.isEmpty()) run->finished.complete(true);
  co_await run->finished.waitFor(kBatteryTimeoutMs);
  // Ends the listener before pending is read, so a late report can't change the list under the
  // loop below.
  sub.reset();

  QStringList ids;
  for (const BleDevicePtr& d : run->pending) {
    // Must come before stopScan, which leaves the radio scanning while any bound device still has
    // this flag.
    d->update([](BleDevice& b) { b.isBatteryUpdating = false; });
    ids << d->value().deviceId();
  }
  MessageDialog dialog;
  dialog.title = QStringLiteral("共%1个电量更新失败").arg(run->pending.size());
  dialog.content = ids.join(QLatin1Char('\n'));
  Notices::message(dialog);
  co_await ble.stopScan();
  co_return run->pending;
}
