#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <stdexcept>
#include <utility>

// A failed radio operation (the message is for logs).
class BleError : public std::runtime_error {
 public:
  explicit BleError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

enum class BleAdapterState { unknown, unsupported, unauthorized, poweredOff, poweredOn };
QString adapterStateName(BleAdapterState s);

// Identifies a device: a 16-byte UUID whose last 6 bytes are the Bluetooth address. A handle delivered by
// discovery also carries the central's live id; one rebuilt from storage has none and cannot be connected.
class BlePeripheral {
 public:
  BlePeripheral() : uuid_(16, '\0') {}
  explicit BlePeripheral(QByteArray uuid, quint64 liveId = 0) : uuid_(std::move(uuid)), liveId_(liveId) {}
  static BlePeripheral fromAddress(quint64 address, quint64 liveId = 0);

  const QByteArray& uuid() const { return uuid_; }
  // The 48-bit address from the last 6 bytes (0 when the UUID is shorter).
  quint64 address() const;
  // 12 upper-case hex digits.
  QString addressText() const;
  quint64 liveId() const { return liveId_; }
  bool isLive() const { return liveId_ != 0; }
  // The stored-only form of this handle.
  BlePeripheral storedOnly() const { return BlePeripheral(uuid_); }

  // Peripherals are equal when their UUIDs are.
  friend bool operator==(const BlePeripheral& a, const BlePeripheral& b) { return a.uuid_ == b.uuid_; }

 private:
  QByteArray uuid_;
  quint64 liveId_ = 0;
};

struct ManufacturerData {
  quint16 id = 0;
  QByteArray data;
  friend bool operator==(const ManufacturerData&, const ManufacturerData&) = default;
};

struct BleAdvertisement {
  std::optional<QString> name;
  QList<QByteArray> serviceUuids;
  QList<std::pair<QByteArray, QByteArray>> serviceData;  // 16-byte UUID -> data, in report order
  QList<ManufacturerData> manufacturerSpecificData;      // in advertised order
  friend bool operator==(const BleAdvertisement&, const BleAdvertisement&) = default;
};

enum GattProperty : quint8 {
  gattRead = 0x02,
  gattWriteWithoutResponse = 0x04,
  gattWrite = 0x08,
  gattNotify = 0x10,
  gattIndicate = 0x20,
};

enum class BleWriteType { withResponse, withoutResponse };

struct GattCharacteristic {
  QString uuid;         // upper-case text
  QString serviceUuid;  // upper-case text
  quint8 properties = 0;
  bool has(GattProperty p) const { return (properties & p) != 0; }
  friend bool operator==(const GattCharacteristic&, const GattCharacteristic&) = default;
};

struct GattService {
  QString uuid;  // upper-case text
  QList<GattCharacteristic> characteristics;
};

struct DiscoveryEvent {
  BlePeripheral peripheral;
  std::optional<int> rssi;
  BleAdvertisement advertisement;
};

enum class ConnectionState { connected, disconnected };

struct ConnectionEvent {
  BlePeripheral peripheral;
  ConnectionState state = ConnectionState::disconnected;
};

struct NotificationEvent {
  BlePeripheral peripheral;
  GattCharacteristic characteristic;
  QByteArray value;
};

// The full 128-bit text of a 16-bit Bluetooth UUID, e.g. 0xFFF0 -> "0000FFF0-0000-1000-8000-00805F9B34FB".
QString bluetoothUuidText(quint16 shortUuid);
