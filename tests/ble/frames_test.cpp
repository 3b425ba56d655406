#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <stdexcept>

#include "utils/bin_data.h"
#include "utils/command_frames.h"
#include "utils/image_bin.h"

namespace {

const QByteArray kKey = "0123456789abcdef0123456789abcdef";

// A container of `total` bytes whose packets are stand-ins of the given sizes.
QByteArray container(int total, const QList<int>& packetSizes) {
  QByteArray bin;
  bin.append(char(total >> 16)).append(char(total >> 8)).append(char(total));
  for (int n : packetSizes) bin.append(char(n >> 8)).append(char(n)).append(QByteArray(n, 'p'));
  return bin;
}

struct Split {
  QByteArray json;
  QByteArray digest;
};

Split split(const QByteArray& frame) {
  EXPECT_EQ(quint8(frame[0]), 0x26);
  EXPECT_EQ(quint8(frame[1]), 0x26);
  EXPECT_EQ(quint8(frame[2]), frame.size() - 3);
  const QByteArray payload = frame.mid(3);
  const qsizetype sep = payload.lastIndexOf("&=");
  return {payload.left(sep), payload.mid(sep + 2)};
}

}  // namespace

TEST(CommandFrames, StartFrameMatchesTheDeviceFirmwareExample) {
  BinData data(container(96000, QList<int>(20, 10)), Side::a);
  const Split f = split(CommandFrames::getF1(data, kKey, 1735689600500));
  EXPECT_EQ(f.json, R"({"cmd":241,"pno.":20,"l_side":3,"l_size":74,"l_ratio":10,"time":1735689601})");
  EXPECT_EQ(f.digest, "4E4CFD5FA4F96991B1B2A2A1D28A7CF8");
}

TEST(CommandFrames, AnnounceFramesCarryTheRemainderOnTheLastPacket) {
  // 128000 bytes: 27 packets, the last one holding 128000 - 26 * 4800.
  BinData data(container(128000, QList<int>(27, 33)), Side::ab);
  for (data.index = 0; data.index < 27; ++data.index) {
    const Split f = split(CommandFrames::getFE(data, kKey, 1735689600000));
    const QByteArray plain = data.index == 26 ? "3200" : "4800";
    EXPECT_EQ(f.json, "{\"cmd\":254,\"sno.\":" + QByteArray::number(data.index + 1) + ",\"b_tar\":" + plain +
                          ",\"a_tar\":33,\"time\":1735689600}");
  }
  EXPECT_THROW(CommandFrames::getFE(data, kKey, 0), std::out_of_range);
}

TEST(CommandFrames, SinglePacketContainer) {
  BinData data(container(1234, {77}), Side::b);
  EXPECT_TRUE(split(CommandFrames::getF1(data, kKey, 0)).json.contains("\"pno.\":1,\"l_side\":2,"));
  EXPECT_EQ(split(CommandFrames::getFE(data, kKey, 0)).json, R"({"cmd":254,"sno.":1,"b_tar":1234,"a_tar":77,"time":0})");
}

TEST(CommandFrames, TimeRoundsHalvesAwayFromZero) {
  struct Case {
    qint64 ms;
    qint64 s;
  };
  for (const Case c : {Case{1735689600500, 1735689601}, Case{1735689600499, 1735689600}, Case{0, 0}, Case{999, 1},
                       Case{-500, -1}, Case{-499, 0}})
    EXPECT_EQ(CommandFrames::unixSeconds(c.ms), c.s) << c.ms;
}

TEST(CommandFrames, DigestCoversJOnlyAndEveryCharacterOfIt) {
  const QByteArray json = R"({"cmd":241,"pno.":1})";
  const Split f = split(CommandFrames::frame(json, kKey));
  EXPECT_EQ(f.digest, QCryptographicHash::hash(json + kKey, QCryptographicHash::Md5).toHex().toUpper());
  QByteArray changed = json;
  changed[changed.size() - 2] = '2';
  EXPECT_NE(split(CommandFrames::frame(changed, kKey)).digest, f.digest);
  EXPECT_FALSE(f.json.contains(kKey));
}

TEST(CommandFrames, APayloadOver255BytesIsRefusedNotCut) {
  // payload = json + "&=" + 32 digest characters
  const QByteArray fits = "{\"x\":\"" + QByteArray(255 - 34 - 8, 'a') + "\"}";
  EXPECT_EQ(CommandFrames::frame(fits, kKey).size(), 3 + 255);
  EXPECT_THROW(CommandFrames::frame("{\"x\":\"" + QByteArray(255 - 34 - 7, 'a') + "\"}", kKey), std::length_error);
}

TEST(BinContainer, ParsesCompressedBlocksAndRejectsTruncation) {
  const QByteArray bitmap(4801, '\x5a');
  const QByteArray bin = ImageBinUtil::bytesCompress(bitmap);
  BinData data(bin, Side::a);
  EXPECT_EQ(data.total, 4801);
  ASSERT_EQ(data.packets.size(), 2);
  EXPECT_EQ(data.packets[1], QByteArray::fromHex("125a110000"));
  EXPECT_THROW(BinData(bin.left(bin.size() - 1), Side::a), std::out_of_range);
  EXPECT_THROW(BinData(container(10, {5}).append('\x00'), Side::a), std::out_of_range);
}
