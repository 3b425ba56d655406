#include <gtest/gtest.h>

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QCoreApplication>

#include "ble/qt_ble_central.h"
#include "time/virtual_scheduler.h"

TEST(QtBleCentral, WithoutAnAdapterReportsItAndNothingFails) {
  int argc = 1;
  char name[] = "ble_qt_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  auto vs = std::make_shared<VirtualScheduler>();
  Scheduler::setInstance(vs);
  {
    QtBleCentral central;
    const BleAdapterState s = central.state();
    EXPECT_TRUE(s == BleAdapterState::unsupported || s == BleAdapterState::poweredOff || s == BleAdapterState::poweredOn);
    if (s != BleAdapterState::poweredOn) {
      bool threw = false;
      [](QtBleCentral* c, bool* out) -> QCoro::Task<> {
        try {
          co_await c->startDiscovery({});
        } catch (const BleError&) {
          *out = true;
        }
      }(&central, &threw);
      EXPECT_TRUE(threw);
      // A stored handle cannot connect.
      bool refused = false;
      [](QtBleCentral* c, bool* out) -> QCoro::Task<> {
        try {
          co_await c->connect(BlePeripheral::fromAddress(0xA4C138F0112B));
        } catch (const BleError&) {
          *out = true;
        }
      }(&central, &refused);
      EXPECT_TRUE(refused);
    }
    QCoreApplication::processEvents();
  }
  Scheduler::setInstance(nullptr);
}

TEST(QtBleCentral, SeveralManufacturerEntriesComeSmallestIdFirst) {
  QBluetoothDeviceInfo info(QBluetoothAddress(quint64(0xA4C138F0112B)), QStringLiteral("RA_074_1"), 0);
  info.setManufacturerData(0x5A02, QByteArray("b"));
  info.setManufacturerData(0x1001, QByteArray("a"));
  const BleAdvertisement ad = QtBleCentral::advertisementOf(info);
  ASSERT_EQ(ad.manufacturerSpecificData.size(), 2);
  EXPECT_EQ(ad.manufacturerSpecificData[0].id, 0x1001);
  EXPECT_EQ(ad.manufacturerSpecificData[0].data, "a");
  EXPECT_EQ(ad.name, "RA_074_1");
}
