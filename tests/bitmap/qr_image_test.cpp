#include "utils/qr_image.h"

#include <gtest/gtest.h>
#include <qrcodegen.hpp>
#include <zbar.h>

#include <QPainter>
#include <stdexcept>
#include <vector>

namespace {

qrcodegen::QrCode symbolOf(const QByteArray& utf8) {
  return qrcodegen::QrCode::encodeSegments(
      {qrcodegen::QrSegment::makeBytes(std::vector<std::uint8_t>(utf8.begin(), utf8.end()))},
      qrcodegen::QrCode::Ecc::HIGH);
}

// Decodes the first QR symbol of a picture laid on a white page with a quiet zone.
QByteArray decode(const QImage& symbol) {
  QImage page(symbol.width() + 80, symbol.height() + 80, QImage::Format_ARGB32);
  page.fill(Qt::white);
  QPainter(&page).drawImage(40, 40, symbol);  // light modules are transparent
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  std::vector<unsigned char> y800;
  for (int y = 0; y < grey.height(); ++y) y800.insert(y800.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());

  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_t* img = zbar::zbar_image_create();
  zbar::zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(img, unsigned(grey.width()), unsigned(grey.height()));
  zbar::zbar_image_set_data(img, y800.data(), y800.size(), nullptr);
  QByteArray out;
  if (zbar::zbar_scan_image(scanner, img) > 0) {
    const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(img);
    out = QByteArray(zbar::zbar_symbol_get_data(s), int(zbar::zbar_symbol_get_data_length(s)));
  }
  zbar::zbar_image_destroy(img);
  zbar::zbar_image_scanner_destroy(scanner);
  return out;
}

}  // namespace

TEST(QRImage, CanvasIsTheTransposedSymbolWithOverlap) {
  const qrcodegen::QrCode symbol = symbolOf("table card 42");
  const int n = symbol.getSize();
  const int side = 90;
  const int m = QRImage::moduleSize(side, n);
  const QImage canvas = QRImage::drawCanvas(symbol, side, 0x80123456);  // alpha is dropped
  ASSERT_EQ(canvas.width(), (n + 2) * m);
  ASSERT_EQ(canvas.height(), (n + 2) * m);
  const QRgb ink = 0xFF123456;
  auto at = [&](int x, int y) { return canvas.pixelColor(x, y).rgba(); };
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      // The centre of cell (x = row, y = column).
      const QRgb centre = at((r + 1) * m + m / 2, (c + 1) * m + m / 2);
      ASSERT_EQ(centre, symbol.getModule(c, r) ? ink : 0u) << r << "," << c;
      // A dark module also covers the first pixel column of the next cell along x and row along y.
      if (symbol.getModule(c, r)) {
        EXPECT_EQ(at((r + 2) * m, (c + 1) * m + m / 2), ink);
        EXPECT_EQ(at((r + 1) * m + m / 2, (c + 2) * m), ink);
      } else if ((r == 0 || !symbol.getModule(c, r - 1)) && (c == 0 || !symbol.getModule(c - 1, r))) {
        EXPECT_EQ(at((r + 1) * m, (c + 1) * m + m / 2), 0u);
      }
    }
  for (int i = 0; i < canvas.width(); ++i) {
    EXPECT_EQ(at(i, m / 2), 0u);  // margin stays transparent
    EXPECT_EQ(at(m / 2, i), 0u);
  }
  // The symbol is not symmetric, so a rows-along-y drawing would differ.
  bool asymmetric = false;
  for (int r = 0; r < n && !asymmetric; ++r)
    for (int c = 0; c < n; ++c) asymmetric |= symbol.getModule(c, r) != symbol.getModule(r, c);
  EXPECT_TRUE(asymmetric);
}

TEST(QRImage, SizesAndModules) {
  struct Case {
    const char* content;
    int side;
    int modules;
  } cases[] = {{"", 90, 21}, {"table card 42", 10, 25}, {"https://example.com/rooms/401?seat=12", 300, 37}};
  for (const Case& c : cases) {
    EXPECT_EQ(symbolOf(c.content).getSize(), c.modules) << c.content;
    const QImage img = QRImage(QString::fromUtf8(c.content), c.side, 0xFF000000).generate();
    EXPECT_EQ(img.size(), QSize(c.side, c.side)) << c.content;
    EXPECT_EQ(img.format(), QImage::Format_RGBA8888);
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixelColor(x, y).rgba();
        ASSERT_TRUE(p == 0xFF000000 || p == 0u) << std::hex << p;
        dark += p != 0;
      }
    EXPECT_GT(dark, 0) << c.content;
  }
  EXPECT_EQ(QRImage::moduleSize(10, 21), 2);
  EXPECT_EQ(QRImage::moduleSize(90, 25), 5);
}

TEST(QRImage, CommonReadersDecodeTheTransposedSymbol) {
  for (const QString& text : {QStringLiteral("table card 42"), QStringLiteral("张三 研发部 https://example.com/a?b=1")}) {
    const QImage img = QRImage(text, 240, 0xFF000000).generate();
    EXPECT_EQ(QString::fromUtf8(decode(img)), text);
  }
}

TEST(QRImage, TooLongContentThrows) {
  EXPECT_THROW(QRImage(QString(1500, QLatin1Char('x')), 200, 0xFF000000).generate(), std::length_error);
}

// The picture as the rasteriser defines it: the whole canvas, scaled to side x side by nearest neighbour.
static QImage scaledCanvas(const QString& content, int side) {
  const QImage canvas = QRImage::drawCanvas(symbolOf(content.toUtf8()), side, 0xFF204080);
  QImage out(side, side, QImage::Format_RGBA8888);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      out.setPixel(x, y, canvas.pixel(int(qint64(x) * canvas.width() / side), int(qint64(y) * canvas.height() / side)));
  return out;
}

TEST(QRImage, AWindowIsExactlyThatPartOfTheWholePicture) {
  struct Case {
    const char* content;
    int side;
    QRect window;
  } cases[] = {
      {"table card 42", 90, {0, 0, 90, 90}},       // whole: generate() itself
      {"table card 42", 24, {0, 0, 24, 24}},       // fewer pixels than modules
      {"", 10, {0, 0, 10, 10}},
      {"A4C138F0112B", 1000, {300, 200, 150, 90}},  // inside
      {"A4C138F0112B", 1000, {-40, 950, 120, 100}}, // over two edges: clipped to the square
      {"https://example.com/rooms/401?seat=12", 517, {1, 1, 515, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.content << " " << c.side);
    const QRImage qr(QString::fromUtf8(c.content), c.side, 0x80204080);  // alpha dropped
    const QRect part = c.window & QRect(0, 0, c.side, c.side);
    const QImage got = qr.generate(c.window);
    ASSERT_EQ(got.size(), part.size());
    EXPECT_EQ(got, scaledCanvas(QString::fromUtf8(c.content), c.side).copy(part));
  }
  // Nothing of the square in the window: no picture, but content no symbol holds still fails.
  EXPECT_TRUE(QRImage("x", 100, 0xFF000000).generate(QRect(100, 0, 50, 50)).isNull());
  EXPECT_THROW(QRImage(QString(1500, QLatin1Char('x')), 100, 0xFF000000).generate(QRect(500, 0, 5, 5)),
               std::length_error);
}
