#include <cctype>

#include "ble_fixture.h"
#include "services/device_transfer.h"

namespace {

constexpr quint64 kAddr = 0xA4C138F0AA01;

QCoro::Task<> storeError(QCoro::Task<QList<GattService>> task, QString* error) {
  try {
    co_await std::move(task);
  } catch (const std::exception& e) {
    *error = QString::fromUtf8(e.what());
  }
}

class Transfer : public BleFixture {
 protected:
  struct Outcome {
    std::optional<bool> result;
    qint64 tookMs = 0;
    QList<double> progress;
  };

  // Scan, connect, discover and push one bin, as the refresh engine does.
  Outcome push(const QByteArray& bin, Side side = Side::a) {
    device = std::make_unique<BleDevice>(storedDevice("RD_026_T", kAddr));
    EXPECT_EQ(run(ble->scanDevice(*device)), true);
    EXPECT_EQ(run(device->connect()), true);
    EXPECT_TRUE(run(device->discoverGATT()).has_value());
    RefreshLog entry;
    entry.side = side;
    attempt = makeObservable(entry);
    Outcome out;
    auto sub = attempt->listen([&] { out.progress << attempt->value().progress; });
    const qint64 begin = vs->elapsedMs();
    out.result = run(device->refresh(attempt, bin), 120000);
    out.tookMs = vs->elapsedMs() - begin;
    return out;
  }

  SimulatedDevice* sim() { return central->device(kAddr); }

  std::unique_ptr<BleDevice> device;
  RefreshLogPtr attempt;
};

const QByteArray kBitmap = patternBitmap(5 * 4800 - 1000);  // five packets

}  // namespace

TEST_F(Transfer, NormalExchangeAdvancesProgressPerPacketAndTheDeviceRebuildsTheBitmap) {
  start({simDevice("RD_026_T", kAddr)});
  const Outcome o = push(ImageBinUtil::bytesCompress(kBitmap), Side::b);
  EXPECT_EQ(o.result, true);
  EXPECT_EQ(o.progress, (QList<double>{0.2, 0.4, 0.6, 0.8, 1.0}));
  ASSERT_TRUE(sim()->rebuilt().has_value());
  EXPECT_EQ(sim()->rebuilt()->bitmap, kBitmap);
  EXPECT_EQ(sim()->rebuilt()->sideCode, 2);
  EXPECT_EQ(sim()->frames().size(), 6);
  EXPECT_TRUE(sim()->errors().isEmpty()) << sim()->errors().join("; ").toStdString();
  EXPECT_TRUE(logText.contains("刷新成功"));
  EXPECT_FALSE(logText.contains(QString::fromLatin1(kTestKey)));
  // Every write fits the negotiated length (MTU 185 less 3).
  EXPECT_EQ(device->maxWriteLength, 182);
  for (int n : central->writeSizes(kAddr)) EXPECT_LE(n, 182);
}

TEST_F(Transfer, WritesGoOutInSlicesOfTheWriteLength) {
  start({simDevice("RD_026_T", kAddr)});
  device = std::make_unique<BleDevice>(storedDevice("RD_026_T", kAddr));
  ASSERT_EQ(run(ble->scanDevice(*device)), true);
  ASSERT_EQ(run(device->connect()), true);
  ASSERT_TRUE(run(device->discoverGATT()).has_value());
  EXPECT_EQ(run(device->requestMtu()), 182);
  EXPECT_TRUE(runVoid(device->writeUnit8List(QByteArray(1000, 'x'), 182)));
  EXPECT_EQ(central->writeSizes(kAddr), (QList<int>{182, 182, 182, 182, 182, 90}));
}

struct FaultCase {
  const char* fault;
  bool result;
  double progress;  // of the last progress step
  int mtu = 185;
};

class TransferFaults : public Transfer, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TransferFaults, EndsAsExpectedAndAlwaysEnds) {
  const FaultCase c = GetParam();
  SimDeviceSpec description = simDevice("RD_026_T", kAddr, c.fault);
  description.mtu = c.mtu;
  start({description});
  const Outcome o = push(ImageBinUtil::bytesCompress(kBitmap));
  ASSERT_TRUE(o.result.has_value()) << "the transfer never ended";
  EXPECT_EQ(*o.result, c.result);
  EXPECT_DOUBLE_EQ(o.progress.isEmpty() ? 0 : o.progress.last(), c.progress);
  if (c.result) {
    ASSERT_TRUE(sim()->rebuilt().has_value());
    EXPECT_EQ(sim()->rebuilt()->bitmap, kBitmap);
    EXPECT_TRUE(sim()->errors().isEmpty()) << sim()->errors().join("; ").toStdString();
  }
  // It ends at the latest ten seconds after the last frame or packet began to be written.
  EXPECT_LE(vs->elapsedMs() - central->lastWriteAtMs(kAddr), DeviceTransfer::kReplyTimeoutMs);
  // Nothing goes on after the result: no further writes.
  const QList<int> writes = central->writeSizes(kAddr);
  vs->advance(60000);
  EXPECT_EQ(central->writeSizes(kAddr), writes);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TransferFaults,
    ::testing::Values(FaultCase{"none", true, 1.0}, FaultCase{"silent-after-start", false, 0},
                      FaultCase{"silent-after-packet:2", false, 0.4}, FaultCase{"late-reply:10001", false, 0},
                      FaultCase{"late-reply:9000", true, 1.0}, FaultCase{"unknown-reply", false, 0},
                      FaultCase{"duplicate-reply", true, 1.0}, FaultCase{"early-ack", true, 1.0, 23},
                      FaultCase{"bad-signature-silent", false, 0}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
      std::string name = info.param.fault;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(Transfer, SilenceEndsTheTransferTenSecondsAfterTheLastWrite) {
  start({simDevice("RD_026_T", kAddr, "silent-after-start")}, SimulatedCentral::Options{.writeLatencyMs = 0});
  EXPECT_EQ(push(ImageBinUtil::bytesCompress(kBitmap)).tookMs, 10000);
  EXPECT_FALSE(logText.contains("接受蓝牙消息超时"));

  // After the first announce the device answers with an unknown code: ten seconds after that frame.
  Registry::instance().clear();
  logText.clear();
  start({simDevice("RD_026_T", kAddr + 1, "unknown-reply")}, SimulatedCentral::Options{.writeLatencyMs = 0});
  device = std::make_unique<BleDevice>(storedDevice("RD_026_T", kAddr + 1));
  ASSERT_EQ(run(ble->scanDevice(*device)), true);
  ASSERT_EQ(run(device->connect()), true);
  ASSERT_TRUE(run(device->discoverGATT()).has_value());
  const qint64 begin = vs->elapsedMs();
  EXPECT_EQ(run(device->refresh(makeObservable(RefreshLog{}), ImageBinUtil::bytesCompress(kBitmap))), false);
  // start frame, reply after 20 ms, announce, then 10 s.
  EXPECT_EQ(vs->elapsedMs() - begin, 20 + 10000);
  EXPECT_TRUE(logText.contains("接受蓝牙消息超时"));
}

TEST_F(Transfer, AReplyIsMatchedByItsBeginning) {
  start({simDevice("RD_026_T", kAddr, "silent-after-start")}, SimulatedCentral::Options{.writeLatencyMs = 0});
  device = std::make_unique<BleDevice>(storedDevice("RD_026_T", kAddr));
  ASSERT_EQ(run(ble->scanDevice(*device)), true);
  ASSERT_EQ(run(device->connect()), true);
  ASSERT_TRUE(run(device->discoverGATT()).has_value());
  std::optional<bool> result;
  storeResult(device->refresh(makeObservable(RefreshLog{}), ImageBinUtil::bytesCompress(kBitmap)), &result);
  vs->advance(100);
  ASSERT_EQ(sim()->frames().size(), 1);
  // Another peripheral's notification, then the device's own with a trailing byte.
  const GattCharacteristic notify = device->notifyCharacteristic();
  central->notified.fire(NotificationEvent{BlePeripheral::fromAddress(kAddr + 9, 1), notify, QByteArray::fromHex("267b01")});
  vs->advance(100);
  EXPECT_EQ(sim()->frames().size(), 1);
  central->notified.fire(NotificationEvent{device->peripheral, notify, QByteArray::fromHex("267b0100")});
  vs->advance(100);
  ASSERT_EQ(sim()->frames().size(), 2);
  EXPECT_EQ(sim()->frames()[1].value("cmd").toInt(), 254);
  vs->runUntil([&] { return result.has_value(); }, 20000);
  EXPECT_EQ(result, false);
}

TEST_F(Transfer, RepliesMustComeWithinTenSecondsOfTheWriteBeginning) {
  for (const auto& [delay, expected] : {std::pair{9999, true}, std::pair{10001, false}}) {
    Registry::instance().clear();
    SimDeviceSpec description = simDevice("RD_026_T", kAddr + delay);
    description.replyDelayMs = delay;
    start({description}, SimulatedCentral::Options{.writeLatencyMs = 0});
    device = std::make_unique<BleDevice>(storedDevice("RD_026_T", kAddr + delay));
    ASSERT_EQ(run(ble->scanDevice(*device)), true);
    ASSERT_EQ(run(device->connect()), true);
    ASSERT_TRUE(run(device->discoverGATT()).has_value());
    const qint64 begin = vs->elapsedMs();
    EXPECT_EQ(run(device->refresh(makeObservable(RefreshLog{}), ImageBinUtil::bytesCompress(kBitmap)), 600000), expected)
        << delay;
    EXPECT_EQ(vs->elapsedMs() - begin, expected ? 11 * 9999 : 10000) << delay;
  }
}

TEST_F(Transfer, WithoutASigningKeyNothingIsSent) {
  start({simDevice("RD_026_T", kAddr)});
  DeviceKey::set(std::nullopt);
  const Outcome o = push(ImageBinUtil::bytesCompress(kBitmap));
  EXPECT_EQ(o.result, false);
  EXPECT_TRUE(central->writeSizes(kAddr).isEmpty());
  EXPECT_TRUE(logText.contains("刷新失败"));
}

TEST_F(Transfer, AMalformedContainerFailsBeforeAnyWrite) {
  start({simDevice("RD_026_T", kAddr)});
  QByteArray bin = ImageBinUtil::bytesCompress(kBitmap);
  bin.chop(1);
  EXPECT_EQ(push(bin).result, false);
  EXPECT_TRUE(central->writeSizes(kAddr).isEmpty());
  EXPECT_TRUE(logText.contains("刷新失败"));
}

TEST_F(Transfer, AdapterTurningOffEndsTheTransferAndClearsScanning) {
  SimDeviceSpec description = simDevice("RD_026_T", kAddr, "adapter-off-at:1300");
  description.replyDelayMs = 100;
  start({description});
  const Outcome o = push(ImageBinUtil::bytesCompress(kBitmap));
  EXPECT_EQ(o.result, false);
  EXPECT_LT(o.progress.size(), 5);
  EXPECT_EQ(ble->state.value(), BleAdapterState::poweredOff);
  EXPECT_FALSE(ble->isScanning.value());
  central->setAdapterState(BleAdapterState::poweredOn);
  EXPECT_TRUE(runVoid(ble->startScan()));
  EXPECT_TRUE(central->isDiscovering());
}

TEST_F(Transfer, ConnectFailuresCancelThePendingConnection) {
  start({simDevice("RD_026_T", kAddr, "refuse-connect"), simDevice("RD_026_S", kAddr + 1)},
        SimulatedCentral::Options{.connectDelayMs = 3500});
  BleDevice refusing = storedDevice("RD_026_T", kAddr);
  BleDevice slow = storedDevice("RD_026_S", kAddr + 1);
  ASSERT_EQ(run(ble->scanDevice(refusing)), true);
  ASSERT_EQ(run(ble->scanDevice(slow)), true);
  const qint64 begin = vs->elapsedMs();
  EXPECT_EQ(run(refusing.connect()), false);
  EXPECT_EQ(vs->elapsedMs() - begin, 3000);
  EXPECT_EQ(run(slow.connect()), false);
  vs->advance(10000);
  EXPECT_FALSE(central->isConnected(kAddr + 1));
  for (const ConnectionEvent& e : ble->connectionStates) EXPECT_NE(e.state, ConnectionState::connected);

  // A handle from storage cannot connect.
  BleDevice stored = storedDevice("RD_026_S", kAddr + 1);
  EXPECT_EQ(run(stored.connect()), false);
  EXPECT_TRUE(logText.contains("连接设备失败"));
}

TEST_F(Transfer, MissingServiceOrCharacteristicFailsDiscovery) {
  for (const auto& [fault, message] : {std::pair{"no-service", "Service not found"},
                                       std::pair{"no-characteristic", "Characteristic not found"}}) {
    Registry::instance().clear();
    const quint64 addr = kAddr + qHash(QByteArray(fault)) % 1000;
    start({simDevice("RD_026_T", addr, fault)});
    BleDevice d = storedDevice("RD_026_T", addr);
    ASSERT_EQ(run(ble->scanDevice(d)), true);
    ASSERT_EQ(run(d.connect()), true);
    QString error;
    storeError(d.discoverGATT(), &error);
    vs->runUntil([&] { return !error.isEmpty(); }, 10000);
    EXPECT_EQ(error, message);
  }
}
