#include <gtest/gtest.h>

#include "ble/simulated_central.h"
#include "time/virtual_scheduler.h"
#include "utils/bin_data.h"
#include "utils/command_frames.h"
#include "utils/image_bin.h"

namespace {

const QByteArray kKey = "0123456789abcdef0123456789abcdef";

}  // namespace

TEST(SimDeviceSpec, ReadsTheDescriptionFormat) {
  const QByteArray json = R"([
    {"name": "RA_074_1", "address": "a4c138f0112b", "battery": 12, "version": 4, "rssi": -70,
     "appearAfterMs": 1500, "mtu": 185, "replyDelayMs": 30, "fault": "silent-after-packet:3"},
    {"name": "RD_026_2", "address": "A4C138F0112C"}
  ])";
  QString error;
  const QList<SimDeviceSpec> descriptions = SimDeviceSpec::listFromJson(json, &error);
  ASSERT_EQ(descriptions.size(), 2) << error.toStdString();
  EXPECT_EQ(descriptions[0].address, 0xA4C138F0112BULL);
  EXPECT_EQ(descriptions[0].battery, 12);
  EXPECT_EQ(descriptions[0].appearAfterMs, 1500);
  EXPECT_EQ(descriptions[0].fault.kind, SimFault::silentAfterPacket);
  EXPECT_EQ(descriptions[0].fault.arg, 3);
  EXPECT_EQ(descriptions[1].fault.kind, SimFault::none);
  EXPECT_EQ(descriptions[1].mtu, 185);
}

TEST(SimDeviceSpec, RefusesBadDescriptions) {
  for (const char* bad : {R"([{"name": "RA_074_1", "address": "a4c138f011"}])",
                          R"([{"name": "RA_074_1", "address": "a4c138f0112b", "fault": "late-reply"}])",
                          R"([{"name": "RA_074_1", "address": "a4c138f0112b", "fault": "sometimes"}])",
                          R"([{"name": "RA_074_1", "address": "a4c138f0112b", "battery": 300}])", R"({"name": 1})",
                          // Delays the clock cannot add: they would wrap round to an answer at once.
                          R"([{"name": "RA_074_1", "address": "a4c138f0112b", "fault": "late-reply:9223372036854775807"}])",
                          R"([{"name": "RA_074_1", "address": "a4c138f0112b", "fault": "late-reply:86400001"}])",
                          R"([{"name": "RA_074_1", "address": "a4c138f0112b", "fault": "adapter-off-at:9223372036854775807"}])",
                          "not json"}) {
    QString error;
    EXPECT_TRUE(SimDeviceSpec::listFromJson(bad, &error).isEmpty()) << bad;
    EXPECT_FALSE(error.isEmpty()) << bad;
  }
  for (const char* text : {"none", "no-advertise", "refuse-connect", "no-service", "silent-after-start",
                           "silent-after-packet:2", "late-reply:10001", "unknown-reply", "duplicate-reply", "early-ack",
                           "bad-signature-silent", "adapter-off-at:500", "late-reply:86400000",
                           "silent-after-packet:9223372036854775807"})
    EXPECT_EQ(SimFault::parse(text)->toString(), text);
}

TEST(SimulatedDevice, SpeaksTheDeviceSideAndRebuildsTheBitmap) {
  VirtualScheduler vs;
  SimDeviceSpec description;
  description.name = "RD_026_1";
  description.address = 1;
  description.battery = 90;
  description.version = 2;
  SimulatedDevice dev(description, kKey, vs);
  EXPECT_EQ(dev.advertisement().manufacturerSpecificData.first().id, 0x5A02);
  QList<QByteArray> replies;
  dev.setReplySink([&](const QByteArray& r) { replies << r.toHex(); });

  QByteArray bitmap(11248, '\0');
  for (int i = 0; i < bitmap.size(); ++i) bitmap[i] = char(i % 7 == 0 ? i : 0);
  BinData data(ImageBinUtil::bytesCompress(bitmap), Side::a);
  ASSERT_EQ(data.packets.size(), 3);

  auto feed = [&](const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); i += 20) dev.receive(bytes.mid(i, 20));
    vs.runUntilIdle();
  };
  feed(CommandFrames::getF1(data, kKey, 0));
  EXPECT_EQ(replies, QList<QByteArray>{"267b01"});
  for (; data.index < 3; ++data.index) {
    feed(CommandFrames::getFE(data, kKey, 0));
    feed(data.packets[data.index]);
  }
  EXPECT_EQ(replies, (QList<QByteArray>{"267b01", "267d01", "267b01", "267d01", "267b01", "267d01", "267b01"}));
  ASSERT_TRUE(dev.rebuilt().has_value());
  EXPECT_EQ(dev.rebuilt()->bitmap, bitmap);
  EXPECT_EQ(dev.rebuilt()->sideCode, 3);
  EXPECT_TRUE(dev.errors().isEmpty()) << dev.errors().join("; ").toStdString();

  // Another signing string: silence, and the reason is kept.
  replies.clear();
  feed(CommandFrames::getF1(data, "another key", 0));
  EXPECT_TRUE(replies.isEmpty());
  EXPECT_EQ(dev.errors(), QStringList{"bad signature"});
}
