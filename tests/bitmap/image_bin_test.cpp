/*
 * Tests the two lower layers of the bin on their own: packing pixels into bits or nibbles, and the
 * block container around the compressed bytes. Expected values are written out by hand or
 * recomputed from a plain definition, while the containers are read back through BinData and LZO's
 * own decompressor. Packing matches colours by itself, without dithering, and its tie rule differs
 * from the ditherer's.
 */
#include "utils/image_bin.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <QRandomGenerator>
#include <climits>
#include <stdexcept>

#include "test_images.h"
#include "utils/bin_data.h"

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The 64 spare bytes let a block that is slightly too long decompress, so that the caller's size
// check reports it.
QByteArray lzoDecompress(const QByteArray& packet, qsizetype expected) {
  QByteArray out(expected + 64, '\0');
  lzo_uint outLen = lzo_uint(out.size());
  const int rc = lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(packet.constData()),
                                       lzo_uint(packet.size()), reinterpret_cast<unsigned char*>(out.data()),
                                       &outLen, nullptr);
  EXPECT_EQ(rc, LZO_E_OK);
  out.resize(qsizetype(outLen));
  return out;
}

}  // namespace

TEST(ImagePacking, ThreeColourPlanes) {
  const QImage row = imageFromRows({{kBlack, kWhite, kRed, kBlack, kWhite, kWhite, kRed, kBlack}});
  // Black pixels at 0, 3 and 7 give 10010001 = 0x91, then red ones at 2 and 6 give 00100010 =
  // 0x22. White is the absence of both bits.
  EXPECT_EQ(ImageBinUtil::color3ImgToBin(row), hex("9122"));

  // Nearest by squared distance: (127,0,0) is black, (128,0,0) red.
  const QImage near = imageFromRows({{qRgb(127, 0, 0), qRgb(128, 0, 0), qRgb(200, 200, 200), qRgb(10, 10, 10),
                                      qRgb(255, 255, 0), kWhite, kWhite, kWhite}});
  // (255,255,0): white at 65025, red at 65025 -> white (lower index).
  EXPECT_EQ(ImageBinUtil::color3ImgToBin(near), hex("9040"));

  const QImage two = imageFromRows({{kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack},
                                    {kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed}});
  // The planes follow each other whole: black for both rows (ff 00), then red for both rows (00
  // ff). Planes alternating by row would give ff 00 00 ff.
  EXPECT_EQ(ImageBinUtil::color3ImgToBin(two), hex("ff0000ff"));
}

TEST(ImagePacking, ThreeColourNearestIsBySquaredDistance) {
  // Every colour on a coarse grid plus the boundary lines, against the distance definition itself.
  QList<QRgb> colours;
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 3) colours << qRgb(r, g, b);
  // These lines run along the borders. Black and red meet between red values 127 and 128; white
  // and red are equally far wherever green + blue = 255, as in (128, v, 255 - v).
  for (int v = 0; v < 256; ++v) colours << qRgb(127, v, 255 - v) << qRgb(128, v, 255 - v) << qRgb(v, 128, 127);
  const int table[3][3] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}};
  auto nearest = [&](QRgb c) {
    int best = 0, bestD = INT_MAX;
    for (int i = 0; i < 3; ++i) {
      const int dr = qRed(c) - table[i][0], dg = qGreen(c) - table[i][1], db = qBlue(c) - table[i][2];
      const int d = dr * dr + dg * dg + db * db;
      // Strictly less keeps the lower index on a tie, so white wins over red. The ditherer gives
      // ties to the later entry; the two rules must not be merged.
      if (d < bestD) best = i, bestD = d;
    }
    return best;
  };
  while (colours.size() % 8) colours << kWhite;
  QImage img(int(colours.size()), 1, QImage::Format_RGBA8888);
  for (int x = 0; x < img.width(); ++x) img.setPixelColor(x, 0, QColor::fromRgba(colours[x]));
  const QByteArray packed = ImageBinUtil::color3ImgToBin(img);
  const qsizetype plane = packed.size() / 2;
  for (int x = 0; x < img.width(); ++x) {
    const int want = nearest(colours[x]);
    // The leftmost pixel is the highest bit: x = 10 is tested in byte 1 with mask 0x20.
    const bool blackBit = uchar(packed[x / 8]) & (0x80 >> (x % 8));
    const bool redBit = uchar(packed[plane + x / 8]) & (0x80 >> (x % 8));
    ASSERT_EQ(blackBit, want == 0) << std::hex << colours[x];
    ASSERT_EQ(redBit, want == 2) << std::hex << colours[x];
  }
}

TEST(ImagePacking, LargerStrideFillsRowEndsWithOnes) {
  const QImage img = imageFromRows({{kWhite, kBlack, kWhite, kWhite}, {kBlack, kWhite, kWhite, kWhite}});
  uchar bits[2] = {};
  // The stride of 8 exceeds the width of 4, so each row still fills a byte: white, black, white,
  // white is 0100, and the four missing pixels are ones, giving 0x4F.
  ImageBinUtil::convertArgbToBit(img, bits, 8, 0);
  EXPECT_EQ(bits[0], 0x4F);
  EXPECT_EQ(bits[1], 0x8F);
}

// The first pixel of a pair takes the high half of the byte. (250, 160, 10) is 5 + 5 + 10 = 20
// away from orange, the nearest entry, so it becomes 6; the transparent red beside it is still 4.
TEST(ImagePacking, SevenColourCodes) {
  struct Case {
    QList<QRgb> pixels;
    const char* bytes;
  } cases[] = {
      {{kRed, kYellow, kBlack, kOrange}, "4506"},
      {{kWhite, kGreen, kBlue, kBlack}, "1230"},
      // Sum of absolute differences; alpha takes no part.
      {{qRgb(250, 160, 10), 0x00FF0000}, "64"},
  };
  for (const Case& c : cases) {
    QImage img(int(c.pixels.size()), 1, QImage::Format_RGBA8888);
    for (int x = 0; x < img.width(); ++x) img.setPixelColor(x, 0, QColor::fromRgba(c.pixels[x]));
    EXPECT_EQ(ImageBinUtil::color7ImgToBin(img), hex(c.bytes)) << c.bytes;
  }
}

TEST(BlockCompression, SplitsIntoBlocksThatRoundTrip) {
  struct Case {
    qsizetype size;
    const char* header;
    int blocks;
    bool random;
  } cases[] = {
      {4800, "0012c0", 1, false},  {4801, "0012c1", 2, false},  {11248, "002bf0", 3, false},
      {96000, "017700", 20, false}, {128000, "01f400", 27, false}, {96000, "017700", 20, true},
  };
  for (const Case& c : cases) {
    QByteArray input(c.size, '\0');
    if (c.random) {
      // A fixed seed keeps the run repeatable. Random bytes hardly compress, which drives the
      // packets towards their largest size.
      QRandomGenerator rng(7);
      for (auto& ch : input) ch = char(rng.bounded(256));
    } else {
      for (qsizetype i = 0; i < c.size; ++i) input[i] = char((i / 97) % 3 == 0 ? 0 : i % 251);
    }
    const QByteArray bin = ImageBinUtil::bytesCompress(input);
    EXPECT_EQ(bin.left(3), hex(c.header)) << c.size;
    const BinData data(bin, Side::a);
    EXPECT_EQ(data.total, c.size);
    ASSERT_EQ(data.packets.size(), c.blocks) << c.size;
    QByteArray rebuilt;
    for (qsizetype i = 0; i < data.packets.size(); ++i) {
      // The last block holds the rest: for 11248 bytes that is 11248 - 9600 = 1648.
      const qsizetype expected = std::min<qsizetype>(4800, c.size - i * 4800);
      const QByteArray block = lzoDecompress(data.packets[i], expected);
      EXPECT_EQ(block.size(), expected);
      // LZO's worst-case growth for a full block: 4800 + 4800 / 16 + 64 + 3 = 5167.
      EXPECT_LE(data.packets[i].size(), 5167);
      rebuilt += block;
    }
    EXPECT_EQ(rebuilt, input) << c.size;
  }
}

TEST(BlockCompression, ShortBlocksAreLiteralsOnly) {
  QByteArray input(4801, '\0');
  input[4800] = char(0xAB);
  const QByteArray bin = ImageBinUtil::bytesCompress(input);
  // The second block is the single byte ab. Its packet is five bytes long: 0x12 = 17 + 1 announces
  // one literal, the byte follows, and 11 00 00 ends the stream.
  EXPECT_EQ(bin.right(7), hex("0005" "12ab110000"));

  // The 3-byte header cannot describe 2^24 bytes or more.
  EXPECT_THROW(ImageBinUtil::bytesCompress(QByteArray(1 << 24, '\0')), std::length_error);

  const QByteArray thirteen = hex("0102030405060708090a0b0c0d");
  // Same form with thirteen literals: 17 + 13 = 30 = 0x1e, and the packet length is 1 + 13 + 3 =
  // 17 = 0x11.
  EXPECT_EQ(ImageBinUtil::bytesCompress(thirteen), hex("00000d" "0011" "1e") + thirteen + hex("110000"));
}

TEST(BinData, RejectsTruncatedContainers) {
  const QByteArray good = hex("000005" "0003aabbcc" "0001dd");
  const BinData data(good, Side::ab);
  // The total comes from the header as the uncompressed size; it is not compared with the four
  // packet bytes here.
  EXPECT_EQ(data.total, 5);
  EXPECT_EQ(data.packets, (QList<QByteArray>{hex("aabbcc"), hex("dd")}));
  EXPECT_EQ(data.index, 0);
  EXPECT_EQ(data.side, Side::ab);
  EXPECT_EQ(BinData(hex("000000"), Side::a).packets.size(), 0);

  // The cuts fall in the header, in a packet's length field, and inside the first and the second
  // packet. An empty container, as above, is valid.
  for (const char* bad : {"0000", "000005" "00", "000005" "0003aabb", "000005" "0003aabbcc" "0002dd"})
    EXPECT_THROW(BinData(hex(bad), Side::a), std::out_of_range) << bad;
}
