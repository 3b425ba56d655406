/*
 * Turns a device and its advertisement into the map stored in the device box and back, and derives
 * the display name, type, battery and version from the advertisement. Service data keys and the
 * peripheral's UUID travel as lists of integers, payloads as byte values. Saving puts the toJson
 * map under deviceId; fromJson reverses it and rejects a UUID of the wrong length before a
 * peripheral is built from it. Discovered characteristics and other link state stay out of the
 * record.
 */
#include "entities/ble_device.h"

#include "store/box_store.h"

namespace {

// Inverse of intListOf. Each number is cut to its low eight bits, so 255 gives the byte 0xFF and
// 256 would give 0.
QByteArray bytesOfIntList(const Value& v) {
  QByteArray out;
  for (const Value& item : v.toList()) out.append(char(quint8(item.toInt())));
  return out;
}

ValueList intListOf(const QByteArray& bytes) {
  QList<qint64> ints;
  // The quint8 cast matters where char is signed: byte 0xFF must become 255, not -1.
  for (char c : bytes) ints << quint8(c);
  return ValueList::integers(ints);
}

}  // namespace

namespace AdvertisementExtension {

ValueMap toJson(const BleAdvertisement& ad) {
  ValueMap serviceData;
  for (const auto& [uuid, data] : ad.serviceData) serviceData.insert(Value(intListOf(uuid)), Value(data));
  ValueList manufacturer;
  for (const ManufacturerData& m : ad.manufacturerSpecificData)
    manufacturer.append(Value(ValueMap{{"id", Value(int(m.id))}, {"data", Value(m.data)}}));
  return ValueMap{
      {"name", ad.name ? Value(*ad.name) : Value()},
      {"serviceUUIDs", Value(ValueList())},
      {"serviceData", Value(serviceData)},
      {"manufacturerSpecificData", Value(manufacturer)},
  };
}

BleAdvertisement fromJson(const Value& value) {
  const ValueMap& map = value.toMap();
  BleAdvertisement ad;
  const Value name = map.value("name");
  // A null name leaves ad.name unset, which myName and type treat differently from a name that is
  // present.
  if (!name.isNull()) ad.name = name.toText();
  for (const auto& [key, data] : map.value("serviceData").toMap())
    ad.serviceData << std::pair{bytesOfIntList(key), data.toBytes()};
  for (const Value& entry : map.value("manufacturerSpecificData").toList()) {
    const ValueMap& m = entry.toMap();
    ad.manufacturerSpecificData << ManufacturerData{quint16(m.value("id").toInt()), m.value("data").toBytes()};
  }
  return ad;
}

}  // namespace AdvertisementExtension

BleDevice::BleDevice(BleAdvertisement advertisement_, qint64 createTime_, QString myName_, BlePeripheral peripheral_,
                     std::optional<int> rssi_, qint64 updateTime_)
    : rssi(rssi_),
      peripheral(std::move(peripheral_)),
      advertisement(std::move(advertisement_)),
      createTime(createTime_),
      updateTime(updateTime_),
      _myName(std::move(myName_)) {}

QString BleDevice::myName() const {
  // An empty string counts as no name at both steps, so an empty advertised name also falls
  // through to the dashes.
  if (!_myName.isEmpty()) return _myName;
  if (advertisement.name && !advertisement.name->isEmpty()) return *advertisement.name;
  return QStringLiteral("--");
}

std::optional<DeviceType> BleDevice::type() const {
  if (!advertisement.name) return std::nullopt;
  // Uses the advertised name, not the user's, so renaming a device does not change its type.
  return DeviceType::fromDeviceName(*advertisement.name);
}

std::optional<int> BleDevice::battery() const {
  if (advertisement.manufacturerSpecificData.isEmpty()) return std::nullopt;
  // The id is 16 bits wide, so the shift leaves 0 to 255. An id of 0x5A02 gives 0x5A, which is
  // battery 90.
  return advertisement.manufacturerSpecificData.first().id >> 8;
}

std::optional<int> BleDevice::version() const {
  if (advertisement.manufacturerSpecificData.isEmpty()) return std::nullopt;
  // The same id 0x5A02 gives 2 here, shown as "v2" by versionText.
  return advertisement.manufacturerSpecificData.first().id & 0xFF;
}

QString BleDevice::batteryText() const {
  const auto b = battery();
  return b ? QString::number(*b) : QStringLiteral("--");
}

QString BleDevice::versionText() const {
  const auto v = version();
  return v ? QStringLiteral("v%1").arg(*v) : QStringLiteral("--");
}

const GattCharacteristic& BleDevice::notifyCharacteristic() const {
  // Reading an empty optional would be undefined, hence the throw. The reference points into this
  // device and must not be kept across a setter call or a new discovery.
  if (!notify_) throw std::logic_error("notify characteristic not discovered");
  return *notify_;
}

const GattCharacteristic& BleDevice::writeCharacteristic() const {
  if (!write_) throw std::logic_error("write characteristic not discovered");
  return *write_;
}

ValueMap BleDevice::toJson() const {
  return ValueMap{
      {"deviceId", Value(deviceId())},
      {"peripheral", Value(intListOf(peripheral.uuid()))},
      {"rssi", rssi ? Value(*rssi) : Value()},
      {"advertisement", Value(AdvertisementExtension::toJson(advertisement))},
      {"createTime", Value(createTime)},
      {"updateTime", Value(updateTime)},
      {"myName", Value(myName())},
  };
}

BleDevice BleDevice::fromJson(const Value& value) {
  const ValueMap& map = value.toMap();
  const QByteArray uuid = bytesOfIntList(map.value("peripheral"));
  // Checked before BlePeripheral is constructed, so a record with a short, long or empty list ends
  // in FormatError.
  if (uuid.size() != 16) throw FormatError("Invalid length UUID");
  const Value rssi = map.value("rssi");
  return BleDevice(AdvertisementExtension::fromJson(map.value("advertisement")), map.value("createTime").toInt(),
                   map.value("myName").toText(), BlePeripheral(uuid),
                   rssi.isNull() ? std::nullopt : std::optional<int>(int(rssi.toInt())), map.value("updateTime").toInt());
}

QCoro::Task<> BleDevice::save() const {
  // The co_return below makes this a coroutine, so an exception from the put is held in the task
  // and reaches the caller when it awaits.
  BoxStore::deviceBox().put(deviceId(), Value(toJson()));
  co_return;
}
