#include <gtest/gtest.h>

#include "entities/ble_device.h"

namespace {

BleAdvertisement ad(std::optional<QString> name, QList<quint16> ids) {
  BleAdvertisement a;
  a.name = std::move(name);
  for (quint16 id : ids) a.manufacturerSpecificData << ManufacturerData{id, QByteArray("\x01\x02", 2)};
  a.serviceData << std::pair{QByteArray(16, '\x07'), QByteArray("sd")};
  return a;
}

BleDevice device(std::optional<QString> name, QList<quint16> ids, QString myName = {}) {
  return BleDevice(ad(std::move(name), std::move(ids)), 100, std::move(myName), BlePeripheral::fromAddress(0xA4C138F0112B),
                   -61, 200);
}

}  // namespace

TEST(BleDevice, IdentityNamesAndAdvertisedFacts) {
  const BleDevice d = device("RB_074_1", {0x5A02});
  EXPECT_EQ(d.deviceId(), "A4C138F0112B");
  EXPECT_EQ(d.myName(), "RB_074_1");
  EXPECT_EQ(d.type(), DeviceType::RA_074);
  EXPECT_EQ(d.battery(), 90);
  EXPECT_EQ(d.version(), 2);
  EXPECT_EQ(d.batteryText(), "90");
  EXPECT_EQ(d.versionText(), "v2");
  EXPECT_EQ(device("RB_074_1", {0x5A02}, "前台").myName(), "前台");
  EXPECT_FALSE(device("rd_026_x", {0x5A02}).type().has_value());
}

TEST(BleDevice, AStoredDeviceWithoutNameOrManufacturerDataShowsDashes) {
  const BleDevice d = device(std::nullopt, {});
  EXPECT_EQ(d.myName(), "--");
  EXPECT_FALSE(d.type().has_value());
  EXPECT_FALSE(d.battery().has_value());
  EXPECT_EQ(d.batteryText(), "--");
  EXPECT_EQ(d.versionText(), "--");
  EXPECT_THROW(d.notifyCharacteristic(), std::logic_error);
}

TEST(BleDevice, MapFormRoundTripsInKeyOrder) {
  const BleDevice d = device("RE_040_9", {0x3201, 0x0101});
  const ValueMap m = d.toJson();
  QStringList keys;
  for (const Value& k : m.keys()) keys << k.toText();
  EXPECT_EQ(keys, QStringList({"deviceId", "peripheral", "rssi", "advertisement", "createTime", "updateTime", "myName"}));
  EXPECT_EQ(m.value("myName"), Value("RE_040_9"));
  EXPECT_EQ(m.value("peripheral").toList().size(), 16);
  EXPECT_EQ(m.value("advertisement").toMap().value("serviceUUIDs"), Value(ValueList()));

  const BleDevice back = BleDevice::fromJson(Value(m));
  EXPECT_EQ(back.peripheral, d.peripheral);
  EXPECT_EQ(back.advertisement, d.advertisement);
  EXPECT_EQ(back.rssi, -61);
  EXPECT_EQ(back.createTime, 100);
  EXPECT_EQ(back.updateTime, 200);
  // The advertised name was stored as the user name.
  EXPECT_EQ(back._myName, "RE_040_9");
  EXPECT_FALSE(back.peripheral.isLive());
}

TEST(BleDevice, ReadingChecksTheRecord) {
  ValueMap m = device("RD_026_1", {0x1001}).toJson();
  m.insert("deviceId", Value("FFFFFFFFFFFF"));
  EXPECT_EQ(BleDevice::fromJson(Value(m)).deviceId(), "A4C138F0112B");

  ValueMap shortUuid = m;
  QList<qint64> fifteen(15, 0);
  shortUuid.insert("peripheral", Value(ValueList::integers(fifteen)));
  EXPECT_THROW(BleDevice::fromJson(Value(shortUuid)), FormatError);

  ValueMap badAd = m;
  badAd.insert("advertisement", Value("broken"));
  EXPECT_THROW(BleDevice::fromJson(Value(badAd)), ValueError);

  ValueMap nullRssi = m;
  nullRssi.insert("rssi", Value());
  EXPECT_FALSE(BleDevice::fromJson(Value(nullRssi)).rssi.has_value());
}
