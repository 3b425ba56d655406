#pragma once
// "/device/info": the device's preview with what it shows now, a table of its facts as they were
// when the page opened, and its refresh statistics with the battery panel.

#include <QWidget>
#include <memory>

#include "entities/ble_device.h"

class FactsTable;
class DeviceRefreshStatistics;

// The page controller: the device the route was pushed with.
struct DeviceInfoLogic {
  BleDevicePtr bleDevice;
  // Reads the current route's argument; anything but a device throws (the route shows "错误404").
  void onInit();
};

// The device's facts, taken once when the table is made.
class DeviceTableInfo : public QWidget {
 public:
  explicit DeviceTableInfo(const BleDevicePtr& device, QWidget* parent = nullptr);
  const BleDevice& bluetooth() const { return bluetooth_; }
  FactsTable* facts() const { return facts_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  BleDevice bluetooth_;
  FactsTable* facts_;
};

class DeviceInfoPage : public QWidget {
 public:
  // Takes the registered DeviceInfoLogic; throws when none is registered.
  explicit DeviceInfoPage(QWidget* parent = nullptr);

  const BleDevicePtr& device() const { return device_; }
  QWidget* preview() const { return preview_; }
  DeviceTableInfo* table() const { return table_; }
  DeviceRefreshStatistics* statistics() const { return statistics_; }

 private:
  BleDevicePtr device_;
  QWidget* preview_;
  DeviceTableInfo* table_;
  DeviceRefreshStatistics* statistics_;
};
