/*
 * Tests the path from design layers to panel bytes: flatten, dither, rotate, pack into planes or
 * nibbles, then compress in blocks. Most tests undo the last step with unpack and look at single
 * bytes, which ties a design pixel to its place in the panel's data. The preview leaves the same
 * path after dithering and is therefore compared with an unrotated picture.
 */
#include "utils/bitmap_encoder.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <stdexcept>

#include "enums/device_type.h"
#include "test_images.h"
#include "utils/bin_data.h"
#include "utils/ditherer.h"
#include "utils/image_bin.h"

namespace {

QImage filled(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGBA8888);
  img.fill(QColor::fromRgba(c));
  return img;
}

BitmapMessage messageFor(DeviceType type, QList<QImage> layers) {
  return {std::move(layers), type.colorValues(), type.rotation()};
}

// Reverses the container: BinData cuts the packets, each is decompressed alone, and the joined
// size must equal the total in the header. The side passed here plays no part in the result.
QByteArray unpack(const QByteArray& bin) {
  const BinData data(bin, Side::a);
  QByteArray out;
  for (const QByteArray& p : data.packets) {
    QByteArray block(4800, '\0');
    // In and out value: the buffer's capacity before the call, the bytes really written after it.
    // The last block is usually shorter, so only that many are kept.
    lzo_uint len = 4800;
    EXPECT_EQ(lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(p.constData()), lzo_uint(p.size()),
                                    reinterpret_cast<unsigned char*>(block.data()), &len, nullptr),
              LZO_E_OK);
    out += block.left(qsizetype(len));
  }
  EXPECT_EQ(out.size(), data.total);
  return out;
}

}  // namespace

TEST(Encoder, Rotate270PutsTheTopRightCornerTopLeft) {
  // 8 x 2: pixel (x, y) has red = x and green = y.
  QImage img(8, 2, QImage::Format_RGBA8888);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) img.setPixelColor(x, y, QColor(x, y, 0));
  // Source (7, 0) lands at (0, 0), and in general target (x, y) comes from source (7 - y, x).
  // Width and height swap, so 8 x 2 becomes 2 x 8.
  const QImage out = rotateClockwise(img, 270);
  ASSERT_EQ(out.size(), QSize(2, 8));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(out.pixelColor(x, y), QColor(7 - y, x, 0)) << x << "," << y;
  // The opposite turn brings the bottom-left pixel, source (0, 1), to the first place.
  EXPECT_EQ(rotateClockwise(img, 90).pixelColor(0, 0), QColor(0, 1, 0));
  EXPECT_EQ(rotateClockwise(img, 0), img);
  EXPECT_THROW(rotateClockwise(img, 45), std::invalid_argument);
}

TEST(Encoder, FlattenBlendsLayersInOrder) {
  const QImage bottom = imageFromRows({{kWhite, kWhite, kWhite, kBlack}});
  const QImage middle = imageFromRows({{kRed, 0x00000000, 0x80FF0000, 0x80FFFFFF}});
  const QImage top = imageFromRows({{kBlue, 0x00FFFFFF, 0x00000000, 0x00000000}});
  const QImage flat = flattenLayers({bottom, middle, top});
  // The third pixel is red with alpha 128 over white: green and blue keep 255 * 127 / 255 = 127.
  // The fourth is the same alpha of white over black, which gives 128. Alpha 0 changes nothing,
  // whatever colour it carries.
  EXPECT_EQ(pixelsOf(flat), (QList<QRgb>{kBlue, kWhite, qRgb(255, 127, 127), qRgb(128, 128, 128)}));
  EXPECT_THROW(flattenLayers({}), std::invalid_argument);
}

// Two one-bit planes give 296 * 152 / 8 * 2 = 11248 bytes, 0x2bf0 in the header, and three blocks
// of at most 4800. The seven-colour panel uses half a byte per pixel: 640 * 400 / 2 = 128000.
// White sets neither plane bit, but has code 1 in both halves of a byte, hence 0x11.
TEST(Encoder, AllWhitePanelsAreZeroPlanes) {
  struct Case {
    DeviceType type;
    const char* header;
    int packets;
    qsizetype total;
    char zero;  // packed value of a white pixel pair or byte
  } cases[] = {
      {DeviceType::RD_026, "002bf0", 3, 11248, 0x00},
      {DeviceType::RA_074, "017700", 20, 96000, 0x00},
      {DeviceType::RE_040, "01f400", 27, 128000, 0x11},
  };
  for (const Case& c : cases) {
    const QImage white = filled(c.type.width(), c.type.height(), kWhite);
    const QByteArray bin = imgImagesToBin(messageFor(c.type, {white}));
    EXPECT_EQ(bin.left(3), QByteArray::fromHex(c.header)) << c.type.memberName().toStdString();
    EXPECT_EQ(BinData(bin, Side::a).packets.size(), c.packets);
    EXPECT_EQ(unpack(bin), QByteArray(c.total, c.zero));
  }
}

TEST(Encoder, LabelPacksRotatedPlanes) {
  // A black top-right corner pixel of the 296 x 152 design is the first pixel the panel receives.
  const DeviceType type = DeviceType::RD_026;
  QImage design = filled(296, 152, kWhite);
  design.setPixelColor(295, 0, Qt::black);
  design.setPixelColor(0, 0, Qt::red);
  const QByteArray packed = unpack(imgImagesToBin(messageFor(type, {design})));
  ASSERT_EQ(packed.size(), 2 * 5624);
  EXPECT_EQ(uchar(packed[0]), 0x80);
  // After rotation 270 the panel is 152 wide; the design's top-left lands at (0, 295): bit 295 * 152.
  const int redBit = 295 * 152;
  // 295 * 152 = 44840 is divisible by 8, so the red pixel is the top bit of byte 5605 in the
  // second plane.
  EXPECT_EQ(uchar(packed[5624 + redBit / 8]), 0x80 >> (redBit % 8));
  // One black and one red pixel touch one byte each; a stray dithering error or a bit in the wrong
  // plane would lower this count.
  EXPECT_EQ(packed.count('\0'), 2 * 5624 - 2);
}

TEST(Encoder, SevenColourPanelKeepsDesignOrder) {
  QImage design = filled(640, 400, kWhite);
  design.setPixelColor(0, 0, Qt::red);
  design.setPixelColor(1, 0, QColor(255, 255, 0));
  const QByteArray packed = unpack(imgImagesToBin(messageFor(DeviceType::RE_040, {design})));
  // Rotation is 0 here, so the first two design pixels share the first byte: red, code 4, in the
  // high half and yellow, code 5, in the low half.
  EXPECT_EQ(uchar(packed[0]), 0x45);
  EXPECT_EQ(uchar(packed[1]), 0x11);
}

TEST(Encoder, OtherPaletteSizesGiveNoBinAndAnUnditheredPreview) {
  const QImage grey = filled(8, 2, qRgb(100, 100, 100));
  // Neither two nor four colours have a packing. An empty result stands for that, while the
  // preview still shows the flat picture with its grey of 100 unchanged.
  for (const QList<QRgb>& colors : {QList<QRgb>{kBlack, kWhite}, QList<QRgb>{kBlack, kWhite, kRed, kBlue}}) {
    EXPECT_TRUE(imgImagesToBin({{grey}, colors, 270}).isEmpty());
    const QImage preview = QImage::fromData(imgImagesDithererToUint8List({{grey}, colors, 0}));
    EXPECT_EQ(pixelsOf(preview), QList<QRgb>(16, qRgb(100, 100, 100)));
  }
}

TEST(Encoder, PreviewIsTheDitheredFlatPictureUnrotated) {
  QImage bottom(40, 24, QImage::Format_RGBA8888);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) bottom.setPixelColor(x, y, QColor(x * 6, y * 10, 255 - x * 6));
  QImage top(40, 24, QImage::Format_RGBA8888);
  top.fill(Qt::transparent);
  // A half-transparent row makes the result depend on flattening before dithering.
  for (int x = 0; x < 40; ++x) top.setPixelColor(x, 3, QColor(255, 255, 0, 128));
  for (DeviceType type : {DeviceType(DeviceType::RA_074), DeviceType(DeviceType::RE_040)}) {
    QImage expected = flattenLayers({bottom, top});
    DithererUtil::imgImage(expected, type.colorValues());
    // RA_074 passes rotation 270 and must still get its preview in design orientation.
    const QImage preview =
        QImage::fromData(imgImagesDithererToUint8List({{bottom, top}, type.colorValues(), type.rotation()}));
    EXPECT_EQ(pixelsOf(preview), pixelsOf(expected)) << type.memberName().toStdString();
  }
}
