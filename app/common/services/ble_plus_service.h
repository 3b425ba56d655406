#pragma once

#include <QList>
#include <memory>
#include <vector>
#include <qcoro/qcorotask.h>

#include "ble/ble_central.h"
#include "entities/ble_device.h"
#include "reactive/observable.h"
#include "services/ble_event_bus.h"

// The single owner of the Bluetooth LE central and of the device event bus: adapter state, the devices
// of the current scan, and the one shared scan among search pages, battery refreshes and refresh attempts.
class BlePlusService {
 public:
  explicit BlePlusService(std::shared_ptr<BleCentral> central);
  BlePlusService(const BlePlusService&) = delete;
  BlePlusService& operator=(const BlePlusService&) = delete;

  // The registered instance.
  static BlePlusService& to();
  // Puts `service` into the registry and runs its start-up hook.
  static BlePlusService& registerService(std::shared_ptr<BlePlusService> service);

  // Subscribes to the central's streams and to isScanning (once, at registration).
  void onInit();

  BleEventBus eventBus;
  std::shared_ptr<BleCentral> centralManager;
  Observable<BleAdapterState> state{BleAdapterState::unknown};
  Observable<bool> isScanning{false};
  ObservableList<std::shared_ptr<BleDevice>> devices;  // strongest signal first
  QList<ConnectionEvent> connectionStates;
  bool holdScan = false;
  QList<BlePeripheral> searchingPeripherals;  // one entry per waiting targeted scan

  // Throws BleError("蓝牙未开启") when the adapter is not on; a discovery that cannot start is logged.
  QCoro::Task<> startScan();
  // Stops only when nobody needs the scan any more.
  QCoro::Task<> stopScan();
  // Puts the live handle into `device` (kept alive by the caller until this returns); false when the
  // adapter is off or the device was not seen within 60 s.
  QCoro::Task<bool> scanDevice(BleDevice& device);

  static constexpr qint64 kScanDeviceTimeoutMs = 60000;
  static constexpr qint64 kScanGraceMs = 5000;
  static constexpr qint64 kScanRestartMs = 1000;

 private:
  void onDiscovery(const DiscoveryEvent& e);
  void onConnection(const ConnectionEvent& e);
  void onAdapterState(BleAdapterState s);
  void onDiscoveryEnded();
  bool scanNeeded() const;
  void releasePeripheral(const BlePeripheral& p);

  std::vector<Subscription> subscriptions_;
  bool lastScanning_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A report that makes a device: a name, manufacturer data, and a known type prefix.
bool isDeviceAdvertisement(const BleAdvertisement& ad);
