#include "utils/qr_image.h"

#include <qrcodegen.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Nearest-neighbour scaling of a square canvas to side x side.
QImage scaleNearest(const QImage& canvas, int side) {
  const int extent = canvas.width();
  if (extent == side) return canvas;
  QImage out(side, side, QImage::Format_RGBA8888);
  std::vector<int> map(static_cast<size_t>(side));
  for (int i = 0; i < side; ++i) map[size_t(i)] = int(qint64(i) * extent / side);
  for (int y = 0; y < side; ++y) {
    const uchar* src = canvas.constScanLine(map[size_t(y)]);
    uchar* dst = out.scanLine(y);
    for (int x = 0; x < side; ++x) std::memcpy(dst + 4 * x, src + 4 * map[size_t(x)], 4);
  }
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
  canvas.fill(Qt::transparent);
  const quint32 ink = quint32(qRed(moduleColor)) | quint32(qGreen(moduleColor)) << 8 |
                      quint32(qBlue(moduleColor)) << 16 | 0xFF000000u;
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

QImage QRImage::generate() const {
  if (side_ <= 0) return {};
  const QByteArray utf8 = content_.toUtf8();
  const std::vector<std::uint8_t> bytes(utf8.begin(), utf8.end());
  const qrcodegen::QrCode symbol = qrcodegen::QrCode::encodeSegments(
      {qrcodegen::QrSegment::makeBytes(bytes)}, qrcodegen::QrCode::Ecc::HIGH, 1, 40);
  return scaleNearest(drawCanvas(symbol, side_, moduleColor_), side_);
}
