#include "utils/qr_image.h"

#include <qrcodegen.hpp>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

qrcodegen::QrCode encode(const QString& content) {
  const QByteArray utf8 = content.toUtf8();
  const std::vector<std::uint8_t> bytes(utf8.begin(), utf8.end());
  return qrcodegen::QrCode::encodeSegments({qrcodegen::QrSegment::makeBytes(bytes)}, qrcodegen::QrCode::Ecc::HIGH,
                                           1, 40);
}

constexpr quint32 inkOf(QRgb c) {
  return quint32(qRed(c)) | quint32(qGreen(c)) << 8 | quint32(qBlue(c)) << 16 | 0xFF000000u;
}

// The modules whose pixel span on the canvas holds canvas coordinate `c`: module k spans
// (k + 1) m .. (k + 2) m, both ends included, so a coordinate on a cell border belongs to two.
struct Cover {
  int first = -1, second = -1;
};
Cover coverOf(qint64 c, int m, int n) {
  Cover out;
  const qint64 k = c / m - 1;
  if (k >= 0 && k < n) out.first = int(k);
  if (c % m == 0 && k - 1 >= 0 && k - 1 < n) out.second = int(k - 1);
  return out;
}

}  // namespace

// One module of margin on every side. The row index runs along x and the column index along y, and each
// dark module covers m + 1 pixels both ways (overlapping its right and lower neighbour by one); the
// symbol therefore comes out transposed, which readers still decode.
QImage QRImage::drawCanvas(const qrcodegen::QrCode& symbol, int side, QRgb moduleColor) {
  const int n = symbol.getSize();
  const int m = QRImage::moduleSize(side, n);
  const int extent = (n + 2) * m;
  QImage canvas(extent, extent, QImage::Format_RGBA8888);
  if (canvas.isNull()) throw std::bad_alloc();
  canvas.fill(Qt::transparent);
  const quint32 ink = inkOf(moduleColor);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      if (!symbol.getModule(c, r)) continue;  // getModule takes (x = column, y = row)
      const int x0 = (r + 1) * m, x1 = std::min((r + 2) * m, extent - 1);
      const int y0 = (c + 1) * m, y1 = std::min((c + 2) * m, extent - 1);
      for (int y = y0; y <= y1; ++y) {
        uchar* line = canvas.scanLine(y);
        for (int x = x0; x <= x1; ++x) std::memcpy(line + 4 * x, &ink, 4);
      }
    }
  return canvas;
}

QImage QRImage::generate() const { return generate(QRect(0, 0, side_, side_)); }

// Each picture pixel samples the canvas by nearest neighbour; the canvas pixel is worked out from the
// modules instead of being drawn, so only the requested part of a large symbol costs memory.
QImage QRImage::generate(const QRect& window) const {
  if (side_ <= 0) return {};
  const qrcodegen::QrCode symbol = encode(content_);
  const QRect area = window & QRect(0, 0, side_, side_);
  if (area.isEmpty()) return {};
  const int n = symbol.getSize();
  const int m = moduleSize(side_, n);
  const qint64 extent = qint64(n + 2) * m;
  auto covers = [&](int from, int count) {
    std::vector<Cover> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out[size_t(i)] = coverOf(qint64(from + i) * extent / side_, m, n);
    return out;
  };
  const std::vector<Cover> across = covers(area.x(), area.width());  // canvas x: the symbol's rows
  const std::vector<Cover> down = covers(area.y(), area.height());   // canvas y: the symbol's columns
  QImage out(area.size(), QImage::Format_RGBA8888);
  if (out.isNull()) throw std::bad_alloc();
  const quint32 ink = inkOf(moduleColor_);
  constexpr quint32 clear = 0;
  auto dark = [&](int c, int r) { return c >= 0 && r >= 0 && symbol.getModule(c, r); };
  for (int y = 0; y < area.height(); ++y) {
    const Cover col = down[size_t(y)];
    uchar* line = out.scanLine(y);
    for (int x = 0; x < area.width(); ++x) {
      const Cover row = across[size_t(x)];
      const bool on = dark(col.first, row.first) || dark(col.first, row.second) || dark(col.second, row.first) ||
                      dark(col.second, row.second);
      std::memcpy(line + 4 * x, on ? &ink : &clear, 4);
    }
  }
  return out;
}
