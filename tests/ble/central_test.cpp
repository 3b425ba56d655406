/*
 * Exercises scanning, adapter changes, battery refresh, loading of bound devices and the choice of
 * simulated devices against the simulated central. Tests describe the devices, call start(), then
 * advance virtual time and check the services' state, the log and the recorded messages. Time
 * limits are checked to the millisecond by stopping 1 ms short and then taking the last step.
 * Anything to be loaded from the box has to be stored before start(), since the device service
 * reads it there.
 */
#include <sys/stat.h>

#include <QFile>

#include "ble_fixture.h"
#include "services/ble_central_factory.h"

namespace {

constexpr quint64 kBase = 0xA4C138F0B000;

// Makes one manufacturer entry with an empty payload per id, so an empty list means no
// manufacturer data. The default 0x5001 reads as battery 0x50.
DiscoveryEvent report(quint64 address, std::optional<QString> name, std::optional<int> rssi, QList<quint16> ids = {0x5001}) {
  BleAdvertisement ad;
  ad.name = std::move(name);
  for (quint16 id : ids) ad.manufacturerSpecificData << ManufacturerData{id, {}};
  return DiscoveryEvent{BlePeripheral::fromAddress(address, 1), rssi, ad};
}

class Central : public BleFixture {
 protected:
  // Device ids end in the address's last two hex digits, so kBase + 5 is listed as "05".
  QStringList listed() const {
    QStringList ids;
    for (const auto& d : ble->devices) ids << d->deviceId().right(2);
    return ids;
  }

  // Binds `n` simulated label devices (stored, without live handles).
  QList<BleDevicePtr> bind(int n) {
    QList<BleDevicePtr> out;
    for (int i = 0; i < n; ++i) {
      auto d = makeObservable(storedDevice(QStringLiteral("RD_026_%1").arg(i), kBase + i, 10));
      bound->bleDevices.append(d);
      out << d;
    }
    return out;
  }

  static QList<SimDeviceSpec> labels(int n, int battery = 77) {
    QList<SimDeviceSpec> descriptions;
    for (int i = 0; i < n; ++i) {
      SimDeviceSpec s = simDevice(QStringLiteral("RD_026_%1").arg(i), kBase + i);
      s.battery = battery;
      // Labels show up one after another: number 0 at 500 ms, 1 at 800 ms, 2 at 1100 ms.
      s.appearAfterMs = 500 + 300 * i;
      descriptions << s;
    }
    return descriptions;
  }
};

}  // namespace

TEST_F(Central, DiscoveryFiltersReportsOrdersBySignalAndKeepsFirstEntries) {
  start({});
  ASSERT_TRUE(runVoid(ble->startScan()));
  QList<QString> onBus;
  auto sub = ble->eventBus.listen<DiscoveryEvent>([&](const DiscoveryEvent& e) { onBus << e.peripheral.addressText(); });
  central->discovered.fire(report(kBase + 1, "RA_074_1", -70));
  central->discovered.fire(report(kBase + 2, std::nullopt, -10));          // no name
  central->discovered.fire(report(kBase + 3, "XX_999", -10));              // no type
  central->discovered.fire(report(kBase + 4, "RD_026_4", -10, {}));        // no manufacturer data
  central->discovered.fire(report(kBase + 5, "RE_040_5", std::nullopt));   // no signal counts as 0
  central->discovered.fire(report(kBase + 6, "RD_026_6", -40));
  central->discovered.fire(report(kBase + 1, "RA_074_1", -5, {0x0101}));  // again: only re-sorts
  vs->runUntilIdle(10);
  // Strongest signal first: 0, -40, -70. The repeated report at -5 does not move 01 up, because
  // its entry keeps the first signal and the first battery value.
  EXPECT_EQ(listed(), (QStringList{"05", "06", "01"}));
  // The bus carries all seven reports, including the three the list rejects and the repeat.
  EXPECT_EQ(onBus.size(), 7);
  EXPECT_EQ(ble->devices[2]->rssi, -70);
  EXPECT_EQ(ble->devices[2]->battery(), 0x50);

  // A second start keeps the list.
  ASSERT_TRUE(runVoid(ble->startScan()));
  EXPECT_EQ(ble->devices.size(), 3);
}

TEST_F(Central, StartScanNeedsThePoweredAdapter) {
  start({}, SimulatedCentral::Options{.initialState = BleAdapterState::poweredOff});
  QString error;
  // The pointers are passed as parameters because a coroutine keeps its parameters in its own
  // frame, while captures would vanish with the temporary lambda.
  [](BlePlusService* s, QString* out) -> QCoro::Task<> {
    try {
      co_await s->startScan();
    } catch (const BleError& e) {
      *out = QString::fromUtf8(e.what());
    }
  }(ble, &error);
  EXPECT_EQ(error, "蓝牙未开启");
  BleDevice d = storedDevice("RD_026_0", kBase);
  // Unlike startScan(), a targeted scan answers false here and does not throw.
  EXPECT_EQ(run(ble->scanDevice(d)), false);
}

TEST_F(Central, TargetedScanWaitsSixtySecondsAndStopsTheScanFiveSecondsLater) {
  SimDeviceSpec late = simDevice("RD_026_1", kBase + 1);
  late.appearAfterMs = 20000;
  start({simDevice("RD_026_0", kBase, "no-advertise"), late});
  BleDevice missing = storedDevice("RD_026_0", kBase);
  BleDevice second = storedDevice("RD_026_1", kBase + 1);
  std::optional<bool> first, other;
  storeResult(ble->scanDevice(missing), &first);
  vs->advance(10000);
  storeResult(ble->scanDevice(second), &other);  // found at 20 s
  // 10000 + 49999 puts the clock at 59999 ms, one short of the first scan's limit. The second scan
  // has long been answered, but the first still needs discovery running.
  vs->advance(50000 - 1);
  EXPECT_FALSE(first.has_value());
  vs->advance(1);
  EXPECT_EQ(first, false);
  EXPECT_EQ(other, true);
  EXPECT_TRUE(second.peripheral.isLive());
  EXPECT_FALSE(missing.peripheral.isLive());
  // The second scan's grace ended at 25 s; the first one's ends at 65 s.
  vs->advance(5000 - 1);
  EXPECT_TRUE(ble->isScanning.value());
  vs->advance(1);
  EXPECT_FALSE(ble->isScanning.value());
  EXPECT_FALSE(central->isDiscovering());
  EXPECT_TRUE(logText.contains("已关闭扫描"));
}

TEST_F(Central, ADeviceAlreadyListedIsTakenAtOnceWithItsHandleOnly) {
  start({simDevice("RD_026_0", kBase)});
  ASSERT_TRUE(runVoid(ble->startScan()));
  vs->advance(100);
  ASSERT_EQ(ble->devices.size(), 1);
  BleDevice d = storedDevice("RD_026_0", kBase, 33);
  const BleAdvertisement before = d.advertisement;
  const qint64 t = vs->elapsedMs();
  EXPECT_EQ(run(ble->scanDevice(d)), true);
  // No virtual time has passed, so the answer came from the list and not from a new report.
  EXPECT_EQ(vs->elapsedMs(), t);
  EXPECT_TRUE(d.peripheral.isLive());
  // The stored advertisement with battery 33 survives; only the peripheral handle is taken over.
  EXPECT_EQ(d.advertisement, before);
}

TEST_F(Central, StopScanLeavesTheScanToWhoeverStillNeedsIt) {
  start({simDevice("RD_026_0", kBase)});
  auto devices = bind(1);
  ASSERT_TRUE(runVoid(ble->startScan()));
  // Sets a single reason to keep scanning, asks for a stop, and notes the outcome before lifting
  // the reason. Reading it afterwards could pick up a reaction to the release instead.
  const auto stopWith = [&](auto&& hold, auto&& release) {
    hold();
    runVoid(ble->stopScan());
    const bool kept = ble->isScanning.value();
    release();
    return kept;
  };
  EXPECT_TRUE(stopWith([&] { ble->holdScan = true; }, [&] { ble->holdScan = false; }));
  EXPECT_TRUE(stopWith([&] { ble->searchingPeripherals << devices[0]->value().peripheral; },
                       [&] { ble->searchingPeripherals.clear(); }));
  EXPECT_TRUE(stopWith([&] { devices[0]->update([](BleDevice& d) { d.isBatteryUpdating = true; }); },
                       [&] { devices[0]->update([](BleDevice& d) { d.isBatteryUpdating = false; }); }));
  // With all three reasons lifted the same call does stop the scan, which shows that the earlier
  // refusals came from the reasons alone.
  runVoid(ble->stopScan());
  EXPECT_FALSE(ble->isScanning.value());
}

TEST_F(Central, AdapterOffClearsScanningSoItStartsAgainWhenBackOn) {
  start({simDevice("RD_026_0", kBase)});
  ASSERT_TRUE(runVoid(ble->startScan()));
  central->setAdapterState(BleAdapterState::poweredOff);
  EXPECT_EQ(ble->state.value(), BleAdapterState::poweredOff);
  // The flag has to drop together with the adapter; the startScan() below must really start
  // discovery again, not find a scan supposedly running.
  EXPECT_FALSE(ble->isScanning.value());
  central->setAdapterState(BleAdapterState::poweredOn);
  ASSERT_TRUE(runVoid(ble->startScan()));
  EXPECT_TRUE(central->isDiscovering());
  vs->advance(100);
  EXPECT_EQ(ble->devices.size(), 1);
}

TEST_F(Central, DiscoveryTheRadioEndedClearsScanningAndRestartsForAWaitingScan) {
  SimDeviceSpec late = simDevice("RD_026_1", kBase + 1);
  late.appearAfterMs = 20000;
  start({simDevice("RD_026_0", kBase), late});
  ASSERT_TRUE(runVoid(ble->startScan()));
  central->endDiscovery();  // nobody needs the scan: it just ends
  vs->advance(10);
  EXPECT_FALSE(ble->isScanning.value());
  ASSERT_TRUE(runVoid(ble->startScan()));
  EXPECT_TRUE(central->isDiscovering());

  BleDevice d = storedDevice("RD_026_1", kBase + 1);
  std::optional<bool> found;
  storeResult(ble->scanDevice(d), &found);
  vs->advance(5000);
  central->endDiscovery();  // a targeted scan still waits: discovery starts again
  vs->advance(BlePlusService::kScanRestartMs + 10);
  EXPECT_TRUE(ble->isScanning.value());
  EXPECT_TRUE(central->isDiscovering());
  // 30 s exceeds the label's 20 s delay, so it turns up even if that delay counts from the
  // restart.
  vs->advance(30000);
  EXPECT_EQ(found, true);
}

TEST_F(Central, BatteryRefreshShowsSnackbarsForFiveDevicesOrLess) {
  for (const int n : {5, 6}) {
    // Each round needs a clean start. The refresh writes its devices to the box, so without
    // emptying it the round of six would begin with the five of the round before already bound.
    Registry::instance().clear();
    notices->clear();
    BoxStore::deviceBox().removeAll(BoxStore::deviceBox().keys());
    start(labels(n));
    const auto devices = bind(n);
    const auto failed = run(bound->updateBattery(devices));
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->isEmpty());
    // Five devices give five snackbars, six give none; the summary message below comes in both
    // rounds.
    EXPECT_EQ(notices->notices().size(), n <= 5 ? n : 0) << n;
    if (n == 5) {
      // Label 0 appears first, so the first notice carries its address as upper-case hex,
      // A4C138F0B000.
      EXPECT_EQ(notices->notices()[0].title, QString::number(kBase, 16).toUpper());
      EXPECT_EQ(notices->notices()[0].message, "电量更新成功");
    }
    ASSERT_EQ(notices->messages().size(), 1);
    EXPECT_EQ(notices->messages()[0].title, "共0个电量更新失败");
    for (const auto& d : devices) {
      EXPECT_EQ(d->value().battery(), 77);
      EXPECT_FALSE(d->value().isBatteryUpdating);
      EXPECT_EQ(BoxStore::deviceBox().contains(d->value().deviceId()), true);
    }
    // All answered: the wait ended with the last one (500 + 300 * (n - 1) ms), not after 60 s.
    EXPECT_LT(vs->elapsedMs(), 60000);
    vs->advance(1000);
    EXPECT_FALSE(ble->isScanning.value());
  }
}

TEST_F(Central, BatteryRefreshTakesDevicesTheRunningScanListedAndReportsSilentOnes) {
  QList<SimDeviceSpec> descriptions = labels(3, 64);
  descriptions[2].fault = *SimFault::parse("no-advertise");
  start(descriptions);
  const auto devices = bind(3);
  ASSERT_TRUE(runVoid(ble->startScan()));
  // Labels 0 and 1 appear at 500 and 800 ms, well within these 5 s, so the refresh can take them
  // from the list.
  vs->advance(5000);  // the scan already lists devices 0 and 1
  ASSERT_EQ(ble->devices.size(), 2);
  const qint64 t = vs->elapsedMs();
  const auto failed = run(bound->updateBattery(devices));
  ASSERT_TRUE(failed.has_value());
  ASSERT_EQ(failed->size(), 1);
  EXPECT_EQ((*failed)[0], devices[2]);
  // The silent device alone uses up the full 60 s, and the refresh ends exactly then.
  EXPECT_EQ(vs->elapsedMs() - t, 60000);
  EXPECT_EQ(devices[0]->value().battery(), 64);
  EXPECT_EQ(devices[1]->value().battery(), 64);
  // nowMs() - elapsedMs() is the clock reading at elapsed time zero, so adding t gives the clock
  // time at which the refresh began. The - 1 lets an update in that very millisecond pass.
  EXPECT_GT(devices[0]->value().updateTime, t + vs->nowMs() - vs->elapsedMs() - 1);
  EXPECT_EQ(devices[2]->value().battery(), 10);  // stale value stays, not reported as fresh
  EXPECT_FALSE(devices[2]->value().isBatteryUpdating);
  ASSERT_EQ(notices->messages().size(), 1);
  EXPECT_EQ(notices->messages()[0].title, "共1个电量更新失败");
  EXPECT_EQ(notices->messages()[0].content, devices[2]->value().deviceId());
}

TEST_F(Central, BatteryRefreshNeedsAdapterAndBoundDevices) {
  start({}, SimulatedCentral::Options{.initialState = BleAdapterState::poweredOff});
  // No device is bound here either, yet the message is about the adapter, so that check comes
  // first. The second start() has the adapter on and gets as far as the empty list.
  run(bound->updateBattery({}));
  start({});
  run(bound->updateBattery({}));
  ASSERT_EQ(loading->calls().size(), 2);
  EXPECT_EQ(loading->calls()[0].text, "蓝牙未打开");
  EXPECT_EQ(loading->calls()[1].text, "请先添加设备");
}

TEST_F(Central, BoundDevicesLoadNewestFirstAndBrokenRecordsAreDropped) {
  zelt::Box& box = BoxStore::deviceBox();
  BleDevice older = storedDevice("RD_026_0", kBase);
  older.createTime = 10;
  BleDevice newer = storedDevice("RA_074_1", kBase + 1);
  newer.createTime = 20;
  // The older device is stored first and under the earlier key, so the expected order can only
  // come from createTime.
  box.put("A", Value(older.toJson()));
  box.put("B", Value(newer.toJson()));
  ValueMap broken = newer.toJson();
  // A number where the advertisement's map belongs makes the record unreadable; it must disappear
  // from the box as well as from the list.
  broken.insert("advertisement", Value(42));
  box.put("C", Value(broken));
  start({});
  ASSERT_EQ(bound->bleDevices.size(), 2);
  EXPECT_EQ(bound->bleDevices[0]->value().deviceId(), newer.deviceId());
  EXPECT_FALSE(box.contains("C"));
  EXPECT_TRUE(logText.contains("BleDeviceService.init"));
}

// NORVANE_SIM_DEVICES names a file from outside: only a regular file of at most 1 MB is read, and
// anything else leaves the built-in devices with the reason in the log, at once.
TEST_F(Central, SimulatedDeviceDescriptionsAreReadOnlyFromASmallRegularFile) {
  const QByteArray one = R"([{"name": "RD_026_ONE", "address": "A4C138F0E001"}])";
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  const QString fifo = dir.filePath("fifo");
  // Opening a FIFO for reading normally blocks until a writer appears, and there is none, so the
  // file type has to be checked before the open.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // 1 << 20 is 1048576 bytes. Trailing spaces are legal JSON whitespace, so the padded files
  // differ from the small one in size only.
  constexpr qsizetype kLimit = 1 << 20;
  struct Case {
    const char* what;
    QString path;
    const char* logged;  // nullptr: the file's one device is used
  } cases[] = {
      {"one device", write("one.json", one), nullptr},
      {"padded to the limit", write("full.json", one + QByteArray(kLimit - one.size(), ' ')), nullptr},
      {"a byte over", write("over.json", one + QByteArray(kLimit - one.size() + 1, ' ')), "file too large"},
      {"a FIFO", fifo, "not a regular file"},
      {"a device without end", "/dev/zero", "not a regular file"},
      {"a directory", dir.path(), "is a directory"},
  };
  qputenv("NORVANE_BLE", "simulated");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qputenv("NORVANE_SIM_DEVICES", QFile::encodeName(c.path));
    // Emptied for each case, so that a reason logged by an earlier one cannot satisfy the checks
    // below.
    logText.clear();
    const std::optional<std::shared_ptr<BleCentral>> made = run(createBleCentral());
    ASSERT_TRUE(made.has_value());
    auto* sim = dynamic_cast<SimulatedCentral*>(made->get());
    ASSERT_NE(sim, nullptr);
    // Exactly one set of devices may be present: the file's own when nothing is logged, the
    // built-in ones when a reason is.
    EXPECT_EQ(sim->device(0xA4C138F0E001) != nullptr, c.logged == nullptr);
    EXPECT_EQ(sim->device(SimulatedCentral::builtinDevices().first().address) != nullptr, c.logged != nullptr);
    if (c.logged) {
      EXPECT_TRUE(logText.contains("NORVANE_SIM_DEVICES: " + c.path)) << logText.toStdString();
      EXPECT_TRUE(logText.contains(c.logged)) << logText.toStdString();
    }
  }
  // The environment belongs to the whole process, so later tests would otherwise inherit these
  // settings.
  qunsetenv("NORVANE_SIM_DEVICES");
  qunsetenv("NORVANE_BLE");
}
