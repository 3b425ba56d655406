/*
 * Turns the central's signals into observable state, a device list and bus events, and shares one
 * radio scan among several users. Each user leaves a claim that scanNeeded can see: an entry in
 * searchingPeripherals, holdScan, or a bound device waiting for its battery report. stopScan does
 * nothing while a claim stands, and a scan that ends by itself is restarted for the same claims.
 * onInit must run first, since it connects the central's signals.
 */
#include "services/ble_plus_service.h"

#include <algorithm>

#include "reactive/registry.h"
#include "services/ble_device_service.h"
#include "services/ble_tasks.h"
#include "time/completer.h"
#include "utils/log.h"

// Needs a non-empty name, manufacturer data and a name that maps to a known DeviceType; the last
// test reads the name, so it comes after the check that there is one.
bool isDeviceAdvertisement(const BleAdvertisement& ad) {
  return ad.name && !ad.name->isEmpty() && !ad.manufacturerSpecificData.isEmpty() &&
         DeviceType::fromDeviceName(*ad.name).has_value();
}

BlePlusService::BlePlusService(std::shared_ptr<BleCentral> central) : centralManager(std::move(central)) {}

BlePlusService& BlePlusService::to() { return Registry::instance().find<BlePlusService>(); }

BlePlusService& BlePlusService::registerService(std::shared_ptr<BlePlusService> service) {
  BlePlusService& s = Registry::instance().put(std::move(service));
  s.onInit();
  return s;
}

void BlePlusService::onInit() {
  // Drops the subscriptions of an earlier call, so a repeated onInit doesn't handle each event
  // twice.
  subscriptions_.clear();
  state.set(centralManager->state());
  subscriptions_.push_back(centralManager->stateChanged.subscribe([this](BleAdapterState s) { onAdapterState(s); }));
  subscriptions_.push_back(centralManager->discovered.subscribe([this](const DiscoveryEvent& e) { onDiscovery(e); }));
  subscriptions_.push_back(centralManager->connectionChanged.subscribe([this](const ConnectionEvent& e) { onConnection(e); }));
  subscriptions_.push_back(centralManager->notified.subscribe([this](const NotificationEvent& e) { eventBus.fire(e); }));
  subscriptions_.push_back(centralManager->discoveryEnded.subscribe([this] { onDiscoveryEnded(); }));
  subscriptions_.push_back(isScanning.listen([this] {
    // Setting the flag to the value it already has logs nothing; only a real change does.
    if (isScanning.value() == lastScanning_) return;
    lastScanning_ = isScanning.value();
    if (lastScanning_)
      log::info("已打开扫描");
    else
      log::warn("已关闭扫描");
  }));
}

void BlePlusService::onAdapterState(BleAdapterState s) {
  state.set(s);
  // The radio drops discovery with the adapter: a later startScan must start it again.
  if (s != BleAdapterState::poweredOn) isScanning.set(false);
}

void BlePlusService::onDiscoveryEnded() {
  // The flag must say what the radio does, or startScan would never start discovery again.
  if (!isScanning.value()) return;
  isScanning.set(false);
  if (!scanNeeded()) return;
  Scheduler::instance().schedule(kScanRestartMs, [this, alive = std::weak_ptr<bool>(alive_)] {
    // Everything is checked again because the service, the adapter or the last claim may have gone
    // during the delay. The weak pointer is tested first, before any member is touched.
    if (!alive.lock() || state.value() != BleAdapterState::poweredOn || !scanNeeded()) return;
    runDetached(startScan(), QStringLiteral("扫描开启失败"));
  });
}

bool BlePlusService::scanNeeded() const {
  if (!searchingPeripherals.isEmpty() || holdScan) return true;
  // tryFind, because a scan can run before the device service is registered.
  if (auto* bound = Registry::instance().tryFind<BleDeviceService>()) {
    for (const BleDevicePtr& d : bound->bleDevices)
      if (d->value().isBatteryUpdating) return true;
  }
  return false;
}

void BlePlusService::onDiscovery(const DiscoveryEvent& e) {
  // Fired before the filter and for known devices too: scanDevice and the battery refresh wait for
  // repeats, which make no NewDeviceEvent.
  eventBus.fire(e);
  if (!isDeviceAdvertisement(e.advertisement)) return;
  const bool known = std::any_of(devices.begin(), devices.end(), [&](const auto& d) { return d->peripheral == e.peripheral; });
  if (!known) {
    const qint64 now = Scheduler::instance().nowMs();
    auto device = std::make_shared<BleDevice>(e.advertisement, now, QString(), e.peripheral, e.rssi, now);
    devices.append(device);
    eventBus.fire(NewDeviceEvent{device});
  }
  devices.update([](QList<std::shared_ptr<BleDevice>>& list) {
    // Strongest signal first, so -50 comes before -70; equal values keep their order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->rssi.value_or(0) > b->rssi.value_or(0); });
  });
}

void BlePlusService::onConnection(const ConnectionEvent& e) {
  log::smInfo("连接状态变化", e.peripheral.addressText(),
              e.state == ConnectionState::connected ? QStringLiteral("connected") : QStringLiteral("disconnected"));
  eventBus.fire(e);
  // Keeps one entry per peripheral, holding its latest state.
  for (ConnectionEvent& c : connectionStates) {
    if (c.peripheral == e.peripheral) {
      c = e;
      return;
    }
  }
  connectionStates << e;
}

// Throws only when the adapter is not powered on. A failed discovery start is logged and leaves
// isScanning false, so a caller that must know reads the flag.
QCoro::Task<> BlePlusService::startScan() {
  if (state.value() != BleAdapterState::poweredOn) throw BleError(QStringLiteral("蓝牙未开启"));
  if (isScanning.value()) co_return;
  try {
    co_await centralManager->startDiscovery({});
    // Cleared only once discovery has started, so a failed start keeps the previous list.
    devices.clear();
    isScanning.set(true);
  } catch (const std::exception& e) {
    log::error("扫描开启失败", e);
    isScanning.set(false);
  }
}

QCoro::Task<> BlePlusService::stopScan() {
  // A caller has to withdraw its own claim before calling this, or the scan goes on.
  if (!isScanning.value() || scanNeeded()) co_return;
  try {
    co_await centralManager->stopDiscovery();
  } catch (const std::exception& e) {
    log::error("stopScan", e);
  }
  isScanning.set(false);
}

void BlePlusService::releasePeripheral(const BlePeripheral& p) {
  const qsizetype i = searchingPeripherals.indexOf(p);
  // Removes a single entry: two overlapping scanDevice calls for one peripheral add it twice, and
  // the first release must not end the other's claim.
  if (i >= 0) searchingPeripherals.removeAt(i);
  runDetached(stopScan(), QStringLiteral("stopScan"));
}

// Succeeds at once for a peripheral already in devices, otherwise waits for its next
// advertisement. device is used by reference across the wait, so the caller must keep it alive
// until the task ends.
QCoro::Task<bool> BlePlusService::scanDevice(BleDevice& device) {
  if (state.value() != BleAdapterState::poweredOn) co_return false;
  for (const auto& d : devices) {
    if (d->peripheral == device.peripheral) {
      device.peripheral = d->peripheral;
      co_return true;
    }
  }
  runDetached(startScan(), QStringLiteral("扫描开启失败"));
  // A copy, because the release timer below runs after this task has returned, when device may be
  // gone.
  const BlePeripheral target = device.peripheral;
  searchingPeripherals << target;

  Completer<bool> found;
  Subscription sub = eventBus.listen<DiscoveryEvent>([&device, found](const DiscoveryEvent& e) mutable {
    if (found.isCompleted() || !(e.peripheral == device.peripheral)) return;
    device.peripheral = e.peripheral;
    device.advertisement = e.advertisement;
    log::smInfo("扫描到设备: " + e.advertisement.name.value_or(QString()));
    if (auto* bound = Registry::instance().tryFind<BleDeviceService>()) {
      for (const BleDevicePtr& d : bound->bleDevices) {
        if (d->value().deviceId() != device.deviceId()) continue;
        d->update([&](BleDevice& b) {
          b.peripheral = e.peripheral;
          b.advertisement = e.advertisement;
        });
        runDetached(d->value().save(), QStringLiteral("save device"));
        break;
      }
    }
    found.complete(true);
  });
  const std::optional<bool> r = co_await found.waitFor(kScanDeviceTimeoutMs);
  // The listener refers to device, so it must end before the caller gets control back.
  sub.reset();
  // The claim outlives the result, found or not, by kScanGraceMs, which keeps the scan running for
  // that time.
  Scheduler::instance().schedule(kScanGraceMs, [this, target, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) releasePeripheral(target);
  });
  co_return r.value_or(false);
}
