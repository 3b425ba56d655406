#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

#include "ble/ble_types.h"
#include "enums/device_type.h"
#include "reactive/observable.h"
#include "reactive/signal.h"
#include "value/value.h"

struct RefreshLog;

// A stored record that cannot be read (wrong UUID length and the like).
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The GATT service and the write/notify characteristics a transfer uses.
inline const QString kDeviceServiceUuid = QStringLiteral("0000FFF0-0000-1000-8000-00805F9B34FB");
inline const QString kNotifyCharacteristicUuid = QStringLiteral("0000FFF6-0000-1000-8000-00805F9B34FB");
inline const QString kWriteCharacteristicUuid = QStringLiteral("0000FFF7-0000-1000-8000-00805F9B34FB");

// Map form of an advertisement record.
namespace AdvertisementExtension {
ValueMap toJson(const BleAdvertisement& ad);
BleAdvertisement fromJson(const Value& map);  // throws ValueError on a wrong kind
}  // namespace AdvertisementExtension

// One electronic-paper device, discovered or bound. Battery and version are read from the advertisement.
//
// The link operations are coroutines on the device: the caller keeps the device alive (and in place)
// until each has returned.
class BleDevice {
 public:
  BleDevice(BleAdvertisement advertisement, qint64 createTime, QString myName, BlePeripheral peripheral,
            std::optional<int> rssi, qint64 updateTime);

  std::optional<int> rssi;
  BlePeripheral peripheral;
  BleAdvertisement advertisement;
  qint64 createTime = 0;
  qint64 updateTime = 0;
  QString _myName;
  bool isSelected = false;
  bool isBatteryUpdating = false;
  std::optional<GattService> service;
  std::shared_ptr<Subscription> _subscription;
  int maxWriteLength = 20;

  // The 12 upper-case hex digits of the address.
  QString deviceId() const { return peripheral.addressText(); }
  // The user's name, else the advertised name, else "--".
  QString myName() const;
  // The type the advertised name names; none without a name or a matching prefix.
  std::optional<DeviceType> type() const;
  // High and low byte of the first manufacturer entry's company id; none without manufacturer data.
  std::optional<int> battery() const;
  std::optional<int> version() const;
  // "90" / "v2", or "--" when absent.
  QString batteryText() const;
  QString versionText() const;

  // Set by discoverGATT; reading one unset throws std::logic_error.
  const GattCharacteristic& notifyCharacteristic() const;
  const GattCharacteristic& writeCharacteristic() const;
  void setNotifyCharacteristic(std::optional<GattCharacteristic> c) { notify_ = std::move(c); }
  void setWriteCharacteristic(std::optional<GattCharacteristic> c) { write_ = std::move(c); }

  ValueMap toJson() const;
  static BleDevice fromJson(const Value& map);  // throws ValueError or FormatError
  // Puts toJson() into deviceBox under deviceId; errors pass to the caller.
  QCoro::Task<> save() const;

  // ---- link operations (on the bus and the central of BlePlusService)
  QCoro::Task<bool> connect();
  QCoro::Task<QList<GattService>> discoverGATT();  // throws "Service not found" / "Characteristic not found"
  QCoro::Task<> setNotifyState();
  BleWriteType writeType() const;
  QCoro::Task<int> requestMtu();
  QCoro::Task<> writeUnit8List(QByteArray bytes, int length);
  // One picture transfer; advances the log's progress. False on every failure.
  QCoro::Task<bool> refresh(ObservablePtr<RefreshLog> attemptLog, QByteArray bin);
  QCoro::Task<> disconnect();

 private:
  std::optional<GattCharacteristic> notify_;
  std::optional<GattCharacteristic> write_;
};

using BleDevicePtr = ObservablePtr<BleDevice>;
