#include "utils/ditherer.h"

#include <gtest/gtest.h>

#include "test_images.h"

namespace {

const QList<QRgb> kThree = {kBlack, kWhite, kRed};

QRgb grey(int v) { return qRgb(v, v, v); }

// Every grey except those in [lo, hi]: a pixel inside the gap carries a known error to its neighbours,
// and the neighbours, being greys of the palette, keep exactly what they received.
QList<QRgb> greysWithout(int lo, int hi) {
  QList<QRgb> out;
  for (int v = 0; v < 256; ++v)
    if (v < lo || v > hi) out << grey(v);
  return out;
}

}  // namespace

TEST(Ditherer, SmallPicturesToBlackWhiteRed) {
  struct Case {
    QRgb fill;
    QList<QRgb> expected;  // 4 x 2, row-major
  } cases[] = {
      {grey(100), {kBlack, kWhite, kBlack, kBlack, kBlack, kWhite, kBlack, kWhite}},
      {grey(128), {kWhite, kBlack, kWhite, kBlack, kBlack, kWhite, kBlack, kWhite}},
      {grey(160), {kWhite, kBlack, kWhite, kWhite, kWhite, kWhite, kBlack, kWhite}},
      {qRgb(190, 90, 90), {kRed, kWhite, kRed, kRed, kRed, kBlack, kWhite, kRed}},
  };
  for (const Case& c : cases) {
    QImage img = imageFromRows({{c.fill, c.fill, c.fill, c.fill}, {c.fill, c.fill, c.fill, c.fill}});
    DithererUtil::imgImage(img, kThree);
    EXPECT_EQ(pixelsOf(img), c.expected) << std::hex << c.fill;
  }
}

TEST(Ditherer, ErrorSplitTruncatesEachShare) {
  // The middle pixel of the top row is 15; below it and around it sit exact palette greys of 100.
  struct Case {
    QList<QRgb> palette;
    QList<QRgb> expected;
  } cases[] = {
      // 15 -> 0: error +15 gives +6 right, +0 below-right, +2 below, +4 below-left.
      {greysWithout(1, 30), {grey(100), grey(0), grey(106), grey(104), grey(102), grey(100)}},
      // 15 -> 30 (tie between 0 and 30 goes to the later): error -15 gives -6, -0, -2, -4.
      {greysWithout(1, 29), {grey(100), grey(30), grey(94), grey(96), grey(98), grey(100)}},
  };
  for (const Case& c : cases) {
    QImage img = imageFromRows({{grey(100), grey(15), grey(100)}, {grey(100), grey(100), grey(100)}});
    DithererUtil::imgImage(img, c.palette);
    EXPECT_EQ(pixelsOf(img), c.expected);
  }
}

TEST(Ditherer, NearestMatchTiesGoToTheLaterEntry) {
  const ColorPalette palette(kThree);
  struct Case {
    VectorRGB in, out;
  } cases[] = {
      {{255, 255, 0}, {255, 0, 0}},      // 255 from white and from red
      {{128, 128, 128}, {255, 255, 255}},
      {{127, 0, 0}, {0, 0, 0}},          // 127 vs 128
      {{128, 0, 0}, {255, 0, 0}},        // 128 vs 127
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(palette.getClosestMatch(c.in), c.out) << c.in.toString().toStdString();
}

TEST(Ditherer, PalettePicturesStayAndAlphaIsIgnored) {
  QImage img = imageFromRows({{kRed, kWhite, kBlack}, {kBlack, 0x80FF0000, 0x00FFFFFF}});
  DithererUtil::imgImage(img, kThree);
  // Straight alpha: a half-transparent red and a transparent white still match by their colour.
  EXPECT_EQ(pixelsOf(img), (QList<QRgb>{kRed, kWhite, kBlack, kBlack, kRed, kWhite}));
}

TEST(Ditherer, VectorArithmetic) {
  const VectorRGB v{15, -15, 300};
  EXPECT_EQ(v.scalarMultiply(7.0 / 16), (VectorRGB{6, -6, 131}));
  EXPECT_EQ(v.clip(), (VectorRGB{15, 0, 255}));
  EXPECT_EQ(v.fastDifferenceTo({0, 0, 0}), 330);
  EXPECT_EQ(v.toString(), "r: 15, g: -15, b: 300");
}

TEST(Ditherer, FastPalettesMatchTheGeneralWalk) {
  // A repeated last entry never changes a result (ties go to the later, equal colour), but it takes the
  // picture through the general path; both must agree on every pixel of pictures of any shape.
  const QList<QRgb> seven = {kBlack, kWhite, kGreen, kBlue, kRed, kYellow, kOrange};
  // Any three colours take the fast path; in this order the white-red ties fall on the second entry.
  const QList<QRgb> reordered = {kRed, kWhite, kBlack};
  // Squares of noise between flat squares of colours halfway between palette entries at the ends of the
  // byte range (of seven: cyan ties white, green and blue, magenta white, blue and red, (255, 210, 0)
  // yellow and orange; of three: magenta and (255, 255, 0) tie white and red). Their errors push channels
  // past 255, so nearly every pixel there is a tie reached through clamping.
  const QRgb halfway[] = {qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 210, 0)};
  uint32_t seed = 12345;
  for (QSize size : {QSize(61, 37), QSize(1, 1), QSize(1, 5), QSize(5, 1), QSize(2, 2), QSize(3, 4)}) {
    for (bool squares : {false, true}) {
      QImage picture(size, QImage::Format_RGBA8888);
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          seed = seed * 1664525u + 1013904223u;
          const bool flat = squares && (x / 6 + y / 6) % 2 == 1;
          picture.setPixel(x, y, flat ? halfway[(x / 12 + y / 6) % 4] : (seed | 0xFF000000u));
        }
      for (const QList<QRgb>& palette : {kThree, reordered, seven}) {
        QImage fast = picture.copy(), general = picture.copy();
        DithererUtil::imgImage(fast, palette);
        DithererUtil::imgImage(general, QList<QRgb>(palette) << palette.last());
        EXPECT_EQ(fast, general) << palette.size() << " colours, " << size.width() << "x" << size.height()
                                 << (squares ? " with halfway squares" : " noise");
      }
    }
  }
}
