#pragma once

#include <QList>
#include <qcoro/qcorotask.h>

#include "entities/ble_device.h"
#include "reactive/observable.h"

namespace zelt {
class Box;
}

// The bound devices: an observable list of observable devices, stored in deviceBox, and the battery
// refresh that scans until each asked-for device has advertised again.
class BleDeviceService {
 public:
  BleDeviceService();  // on BoxStore::deviceBox()
  explicit BleDeviceService(zelt::Box& deviceBox);
  BleDeviceService(const BleDeviceService&) = delete;
  BleDeviceService& operator=(const BleDeviceService&) = delete;

  static BleDeviceService& to();
  // Makes the service on BoxStore::deviceBox(), awaits init, then registers it.
  static QCoro::Task<> registerService();

  // Loads every readable record, newest first; an unreadable one is deleted and logged.
  QCoro::Task<> init();

  ObservableList<BleDevicePtr> bleDevices;

  // Refreshes battery and version of `devices` (elements of bleDevices) from fresh advertisements,
  // at most 60 s; returns the devices that did not answer (listed in the closing dialog).
  QCoro::Task<QList<BleDevicePtr>> updateBattery(QList<BleDevicePtr> devices);

  static constexpr qint64 kBatteryTimeoutMs = 60000;
  static constexpr int kSnackbarLimit = 5;

 private:
  zelt::Box* box_;
};
