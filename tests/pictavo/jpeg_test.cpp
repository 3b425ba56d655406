/*
 * Checks the JPEG encoder at two levels: the exact bytes of headers and tiny scans, and the
 * fidelity of whole pictures once libjpeg has decoded them. The byte tests rely on the headers
 * taking 607 bytes, so fixed offsets can be used. The fidelity tests make pictures from seeded
 * generators, encode them, decode them with decodeIslow and measure the difference with compare.
 * Further tests cover cancelling, partial blocks and the largest side.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <random>

#include "pictavo/render/jpeg_encoder.h"

using namespace pictavo;

namespace {

QImage uniform(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

QByteArray hex(const QByteArray& b) { return b.toHex(' ').toUpper(); }

// Decodes with libjpeg's accurate integer IDCT, as a plain reader of our files would.
QImage decodeIslow(const QByteArray& jpeg) {
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  // The standard handler ends the process on a fatal decoding error, so a malformed stream stops
  // the whole test run instead of failing one expectation.
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  // libjpeg reads from this memory without copying it, so the byte array has to live until
  // decompression is finished.
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size());
  jpeg_read_header(&d, TRUE);
  // Must come after jpeg_read_header, which fills in the default decoding parameters, and before
  // jpeg_start_decompress, which acts on them.
  d.dct_method = JDCT_ISLOW;
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  QImage out(int(d.output_width), int(d.output_height), QImage::Format_RGB888);
  // jpeg_read_scanlines advances output_scanline itself. All rows have to be read before
  // jpeg_finish_decompress may be called.
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out.scanLine(int(d.output_scanline));
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

struct Fidelity {
  double psnr;
  int maxError;
};

// Both pictures must have the same size, as the loops take their bounds from the first one.
// Working on width * 3 bytes per row leaves out the padding that QImage adds to align rows.
Fidelity compare(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
  double se = 0;
  int worst = 0;
  for (int r = 0; r < x.height(); ++r) {
    const uchar* p = x.constScanLine(r);
    const uchar* q = y.constScanLine(r);
    for (int i = 0; i < x.width() * 3; ++i) {
      const int d = std::abs(int(p[i]) - int(q[i]));
      se += d * d;
      worst = std::max(worst, d);
    }
  }
  const double mse = se / (double(x.width()) * x.height() * 3);
  // Identical pictures have no error to divide by, so 99 stands in for an infinite ratio.
  return {mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse), worst};
}

// The seed fixes the random engine's sequence, but std::normal_distribution may turn it into
// different numbers in another standard library, so tests on this picture use tolerances rather
// than exact bytes.
QImage photoLike(int w, int h, unsigned seed) {
  QImage img(w, h, QImage::Format_ARGB32);
  std::mt19937 rng(seed);
  std::normal_distribution<double> grain(0, 6);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double sky = 255 * y / double(h);
      const double r = 120 + 80 * std::sin(x * 0.05) + grain(rng);
      const double g = sky * 0.7 + 40 * std::cos((x + y) * 0.03) + grain(rng);
      const double b = 255 - sky * 0.5 + grain(rng);
      img.setPixel(x, y, qRgb(std::clamp(int(r), 0, 255), std::clamp(int(g), 0, 255), std::clamp(int(b), 0, 255)));
    }
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(250, 240, 10));
  p.drawEllipse(QRectF(w * 0.2, h * 0.2, w * 0.3, h * 0.3));
  p.setPen(QPen(Qt::black, 3));
  p.drawLine(0, h - 1, w - 1, 0);
  // Drawing text needs a running QGuiApplication, which is why these tests have their own main.
  p.setFont(QFont("DejaVu Sans", 14));
  p.drawText(5, h / 2, "Quarterly review 2025");
  return img;
}

QImage noise(int w, int h, unsigned seed) {
  QImage img(w, h, QImage::Format_ARGB32);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(rng() & 255, rng() & 255, rng() & 255));
  return img;
}

// The max(1, ...) divisors keep a picture one pixel wide or high from dividing by zero. Blue wraps
// from 255 to 0 along diagonals, which adds hard edges to the smooth ramps.
QImage gradient(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), (x + y) & 255));
  return img;
}

}  // namespace

// With every quantiser 1, a flat block has the single coefficient 8 * (value - 128). Grey 128
// gives 0, coded as 00 1010 for luminance and 00 00 for each chrominance block; these 14 bits,
// padded with ones, are 28 03. White gives 1016: an 8-bit code and ten value bits precede the same
// tail. Black gives -1024 and exactly 32 bits, after which the expected scan still holds a padding
// byte FF with its stuffed 00.
TEST(JpegEncoder, UniformBlocksGiveTheExactBytes) {
  const struct {
    QRgb colour;
    int size;
    QByteArray scan;
  } cases[] = {
      {qRgb(128, 128, 128), 611, "28 03"},
      {qRgb(0, 0, 0), 616, "FF 00 3F FA 00 FF 00"},
      {qRgb(255, 255, 255), 613, "FE FE 28 03"},
  };
  for (const auto& c : cases) {
    const QByteArray jpeg = JpegHealthyEncoder().encode(uniform(8, 8, c.colour));
    ASSERT_EQ(jpeg.size(), c.size) << std::hex << c.colour;
    // Markers included, the segments add up as 2 + 18 + 134 + 19 + 420 + 14 = 607.
    const int scanStart = 607;  // every header segment is of fixed length
    EXPECT_EQ(hex(jpeg.mid(scanStart - 2, 2)), "3F 00");  // end of SOS
    EXPECT_EQ(hex(jpeg.mid(scanStart, jpeg.size() - scanStart - 2)), c.scan);
    EXPECT_EQ(hex(jpeg.right(2)), "FF D9");
  }
}

TEST(JpegEncoder, HeaderSegmentsInOrderWithTheirLengths) {
  // Unequal sides reveal a swap: the frame header stores height first, 17 as 00 11, then width,
  // 300 as 01 2C.
  const QByteArray j = JpegHealthyEncoder().encode(uniform(300, 17, qRgb(10, 200, 30)));
  const auto u8 = [&](int i) { return int(uchar(j[i])); };
  const auto u16 = [&](int i) { return u8(i) * 256 + u8(i + 1); };
  EXPECT_EQ(hex(j.left(2)), "FF D8");
  EXPECT_EQ(hex(j.mid(2, 18)), "FF E0 00 10 4A 46 49 46 00 01 01 00 00 01 00 01 00 00");
  ASSERT_EQ(hex(j.mid(20, 2)), "FF DB");
  // Two bytes of length plus two tables of one id byte and 64 entries: 2 + 2 * 65 = 132.
  EXPECT_EQ(u16(22), 132);
  EXPECT_EQ(u8(24), 0);
  EXPECT_EQ(u8(89), 1);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(u8(25 + i), 1);  // quality 100: every quantiser 1
    EXPECT_EQ(u8(90 + i), 1);
  }
  ASSERT_EQ(hex(j.mid(154, 2)), "FF C0");
  // The 11 after each component id means 1 x 1 sampling, so chrominance is kept at full
  // resolution.
  EXPECT_EQ(hex(j.mid(156, 17)), "00 11 08 00 11 01 2C 03 01 11 00 02 11 01 03 11 01");
  ASSERT_EQ(hex(j.mid(173, 2)), "FF C4");
  // Two DC tables of 17 + 12 bytes, two AC tables of 17 + 162 and the length itself: 58 + 358 + 2
  // = 418.
  EXPECT_EQ(u16(175), 418);
  EXPECT_EQ(u8(177), 0x00);
  EXPECT_EQ(u8(177 + 1 + 16 + 12), 0x10);
  EXPECT_EQ(u8(177 + 2 * 17 + 12 + 162), 0x01);
  EXPECT_EQ(u8(177 + 3 * 17 + 2 * 12 + 162), 0x11);
  EXPECT_EQ(hex(j.mid(593, 14)), "FF DA 00 0C 03 01 00 02 11 03 11 00 3F 00");
  // Byte stuffing: in the scan every FF is followed by 00, up to the closing FF D9.
  for (int i = 607; i < j.size() - 2; ++i)
    if (u8(i) == 0xFF) EXPECT_EQ(u8(i + 1), 0) << i;
}

TEST(JpegEncoder, CodeTablesAreThoseOfAnnexK) {
  // libjpeg's defaults are the example tables K.3 to K.6: our DHT segment must hold exactly them,
  // in the order luminance DC, luminance AC, chrominance DC, chrominance AC.
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // jpeg_set_defaults needs the input colour space beforehand; it then fills in the Huffman
  // tables. Nothing is compressed, so no destination is set.
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  const JHUFF_TBL* expected[] = {c.dc_huff_tbl_ptrs[0], c.ac_huff_tbl_ptrs[0], c.dc_huff_tbl_ptrs[1],
                                 c.ac_huff_tbl_ptrs[1]};
  const QByteArray j = JpegHealthyEncoder().encode(uniform(8, 8, qRgb(1, 2, 3)));
  int at = 177;  // the first table of the DHT segment
  for (const JHUFF_TBL* table : expected) {
    const QByteArray counts = j.mid(at + 1, 16);
    int n = 0;
    for (int len = 1; len <= 16; ++len) {
      // libjpeg leaves bits[0] unused and counts codes of length len in bits[len], while the
      // segment starts with length 1 at index 0.
      EXPECT_EQ(uchar(counts[len - 1]), table->bits[len]) << at << " length " << len;
      n += table->bits[len];
    }
    for (int k = 0; k < n; ++k) EXPECT_EQ(uchar(j[at + 17 + k]), table->huffval[k]) << at << " symbol " << k;
    at += 17 + n;
  }
  EXPECT_EQ(at, 593);  // the SOS marker follows
  jpeg_destroy_compress(&c);
}

TEST(JpegEncoder, DecodesCloseToTheInputOnPhotosNoiseAndGradients) {
  const struct {
    const char* name;
    QImage image;
  } cases[] = {
      {"photo 640x480", photoLike(640, 480, 1)},
      {"photo 333x201 (partial blocks)", photoLike(333, 201, 2)},
      {"noise 128x96", noise(128, 96, 3)},
      {"noise 10x10", noise(10, 10, 4)},
      {"gradient 256x256", gradient(256, 256)},
      {"gradient 1x37", gradient(1, 37)},
      {"saturated colours", [] {
         QImage i(64, 64, QImage::Format_ARGB32);
         // The squares match the 8 x 8 block grid, so each block is flat and the strain lies in
         // the colour jumps from one block to the next.
         for (int y = 0; y < 64; ++y)
           for (int x = 0; x < 64; ++x) i.setPixel(x, y, (x / 8 + y / 8) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
         return i;
       }()},
  };
  for (const auto& c : cases) {
    const QImage decoded = decodeIslow(JpegHealthyEncoder().encode(c.image));
    ASSERT_EQ(decoded.size(), c.image.size()) << c.name;
    const Fidelity f = compare(c.image, decoded);
    // A ratio of 48 dB corresponds to a mean squared error of about 1.03 per channel.
    EXPECT_GE(f.psnr, 48) << c.name;
    EXPECT_LE(f.maxError, 6) << c.name;
  }
}

TEST(JpegEncoder, PartialBlocksRepeatTheEdge) {
  // 10 × 10: the right and bottom blocks repeat column 9 and row 9, so a sharp last column survives.
  QImage img = uniform(10, 10, qRgb(0, 0, 0));
  // Columns 8 and 9 share the second block, and column 7 closes the first. The white column must
  // not bleed into either black neighbour.
  for (int y = 0; y < 10; ++y) img.setPixel(9, y, qRgb(255, 255, 255));
  const QImage d = decodeIslow(JpegHealthyEncoder().encode(img));
  EXPECT_GE(qGray(d.pixel(9, 5)), 249);
  EXPECT_LE(qGray(d.pixel(8, 5)), 6);
  EXPECT_LE(qGray(d.pixel(7, 5)), 6);
  EXPECT_GE(qGray(d.pixel(9, 9)), 249);
}

TEST(JpegEncoder, CancelledTaskStopsAfterTheFirstBlockRow) {
  int asked = 0;
  try {
    JpegHealthyEncoder().encode(gradient(64, 64), [&] {
      ++asked;
      return true;
    });
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Kill encode jpg");
  }
  EXPECT_EQ(asked, 1);
  // Not cancelled: asked after block rows 0, 24 and 48 of 64 rows.
  asked = 0;
  JpegHealthyEncoder().encode(gradient(64, 64), [&] {
    ++asked;
    return false;
  });
  // The 64 rows make eight block rows, and the callback runs on every third, starting with the
  // first.
  EXPECT_EQ(asked, 3);
}

TEST(JpegEncoder, SidesUpToTheFrameHeadersLimit) {
  // The frame header holds each side in 16 bits: 65535 is the widest picture it can describe.
  const QByteArray widest = JpegHealthyEncoder().encode(uniform(65535, 1, qRgb(30, 60, 90)));
  EXPECT_EQ(hex(widest.mid(154, 9)), "FF C0 00 11 08 00 01 FF FF");
  // A null image has no pixels to describe, and 65536 needs a seventeenth bit, so it would be
  // stored as 0.
  for (const QImage& image : {QImage(), uniform(65536, 1, qRgb(30, 60, 90)), uniform(1, 65536, qRgb(30, 60, 90))})
    EXPECT_THROW(JpegHealthyEncoder().encode(image), std::invalid_argument) << image.width() << "x" << image.height();
}
