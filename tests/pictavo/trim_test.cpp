/*
 * Checks that transparent margins are cut off and that the encoders write the expected bytes.
 * Trimming is reached by two routes, the coroutine on an image and the conversion request that
 * also encodes, and both must give the same picture. Cancellation is observed by counting how
 * often the check is asked, and PNG output is unpacked down to its raw rows.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <qcoro/qcorotask.h>

#include "pictavo/render/encode.h"
#include "pictavo/render/trim.h"
#include "pictavo/render/worker_pool.h"

using namespace pictavo;

namespace {

// A picture with a transparent margin around a patterned, partly translucent inside.
QImage framed(int w, int h, int margin) {
  // Alpha inside runs from 40 to 239, so no inner pixel is fully transparent and the visible box
  // is exactly the picture less its margin.
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = margin; y < h - margin; ++y)
    for (int x = margin; x < w - margin; ++x) img.setPixel(x, y, qRgba(x & 255, y & 255, 90, 40 + (x * y) % 200));
  return img;
}

QImage decode(const QByteArray& bytes) { return QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32); }

// The zlib stream of a PNG's image data: its IDAT chunks joined.
QByteArray pngImageData(const QByteArray& png) {
  QByteArray data;
  // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum, hence
  // the 12 bytes beyond the length; the first one follows the 8-byte signature.
  for (qsizetype at = 8; at + 12 <= png.size();) {
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
    if (png.mid(at + 4, 4) == "IDAT") data += png.mid(at + 8, length);
    at += 12 + length;
  }
  return data;
}

// Blocks until the coroutine ends, and requires that it yields an image.
QImage removeSync(const QImage& image) { return *QCoro::waitFor(removeTransparentImageAreas(image)); }

QImage convertSync(const QImage& image) {
  ImageConvertThreadRequest r{"t", image, EncoderSettings{}, {2000, 2000}};
  return decode(*convertRawImage(r, {}).bytes);
}

}  // namespace

TEST(Trim, TenPixelMarginOnBothPaths) {
  const QImage src = framed(120, 80, 10);
  const QImage inside = src.copy(10, 10, 100, 60);
  const QImage ui = removeSync(src).convertToFormat(QImage::Format_ARGB32);
  const QImage worker = convertSync(src);
  EXPECT_EQ(ui, inside);
  EXPECT_EQ(worker.size(), QSize(100, 60));
  EXPECT_EQ(worker, inside);  // PNG keeps straight alpha exactly
}

TEST(Trim, BoxOfTheVisiblePixels) {
  // QRect edges are inclusive: pixels at x 3 and 30, y 2 and 20 give a box of 28 × 19.
  const struct {
    const char* name;
    std::vector<std::pair<QPoint, QRgb>> pixels;
    QRect box;
  } cases[] = {
      {"one pixel", {{{5, 7}, qRgba(0, 0, 0, 255)}}, QRect(5, 7, 1, 1)},
      {"alpha 1 counts", {{{3, 2}, qRgba(0, 0, 0, 1)}, {{30, 20}, qRgba(0, 0, 0, 1)}}, QRect(3, 2, 28, 19)},
      {"colour without alpha does not", {{{3, 2}, qRgba(255, 255, 255, 0)}, {{9, 9}, qRgba(1, 1, 1, 9)}}, QRect(9, 9, 1, 1)},
      {"corners", {{{0, 0}, qRgba(0, 0, 0, 255)}, {{39, 29}, qRgba(0, 0, 0, 255)}}, QRect(0, 0, 40, 30)},
  };
  for (const auto& c : cases) {
    QImage img(40, 30, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (const auto& [at, px] : c.pixels) img.setPixel(at, px);
    EXPECT_EQ(findBoundingBox(img), c.box) << c.name;
    EXPECT_EQ(removeSync(img).size(), c.box.size()) << c.name;
  }
}

TEST(Trim, FullyTransparentKeepsThePicturesOwnSizeOnBothPaths) {
  QImage clear(64, 48, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  // With nothing visible the box is the whole picture, not an empty rectangle, so later steps
  // never get a zero size.
  EXPECT_EQ(findBoundingBox(clear), clear.rect());
  EXPECT_EQ(removeSync(clear).size(), clear.size());
  EXPECT_EQ(convertSync(clear).size(), clear.size());
}

TEST(Trim, CancelChecksStopTheConversion) {
  // Cancelled after the crop has started: the answer carries no bytes.
  int asked = 0;
  // The seventh question is the first answered with yes. The trimmed picture is 446 rows high,
  // enough for the crop to reach its second check.
  const CancelCheck laterCancelled = [&] { return ++asked > 6; };
  ImageConvertThreadRequest r{"x", framed(50, 450, 2), EncoderSettings{}, {2000, 2000}};
  EXPECT_FALSE(convertRawImage(r, laterCancelled).bytes.has_value());
  EXPECT_EQ(asked, 7);  // four scans, one check, then the crop's rows 0 … (the check after row 100)
  int cropChecks = 0;
  // The comma expression counts the question and then answers no, so the crop runs to its end.
  resizeCropRect(framed(10, 450, 0), QRect(0, 0, 10, 450), [&] { return ++cropChecks, false; });
  EXPECT_EQ(cropChecks, 5);  // rows 0, 100, 200, 300, 400
}

TEST(Encode, PngHasNoRowFilterAndJpegDispatches) {
  QImage img(2000, 1500, QImage::Format_ARGB32);
  img.fill(qRgba(10, 20, 30, 200));
  const QByteArray png = encodeImage(img, EncoderSettings{});
  EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(decode(png).size(), QSize(2000, 1500));
  EXPECT_EQ(decode(png).pixel(5, 5), qRgba(10, 20, 30, 200));
  // Level 6 is zlib's default level (header 78 9C); every row of RGBA carries filter type 0.
  const QByteArray stream = pngImageData(png);
  EXPECT_EQ(stream.left(2).toHex(), "789c");
  const qsizetype rowBytes = 1 + 2000 * 4;
  // qUncompress expects the unpacked length as four big-endian bytes before the zlib stream, which
  // a PNG does not store: 8001 × 1500 = 12001500.
  QByteArray sized(4, 0);
  qToBigEndian<quint32>(quint32(rowBytes * 1500), sized.data());
  const QByteArray rows = qUncompress(sized + stream);
  // Fatal on a mismatch, because the loop below indexes by row. The exact length also confirms
  // four bytes a pixel and one filter byte a row.
  ASSERT_EQ(rows.size(), rowBytes * 1500);
  int filtered = 0;
  for (int y = 0; y < 1500; ++y) filtered += rows[y * rowBytes] != 0;
  EXPECT_EQ(filtered, 0);
  const QByteArray jpg = encodeImage(img, EncoderSettings{.outputFormat = OutputFormat::jpg});
  EXPECT_EQ(jpg.left(2), QByteArray("\xFF\xD8", 2));
  // An exception of another type would leave the test body and fail it, so both the type and the
  // text are fixed here.
  try {
    encodeImage(img, EncoderSettings{.outputFormat = OutputFormat::pvr});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Unsupported output format: pvr");
  }
}
