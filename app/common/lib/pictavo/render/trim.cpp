/*
 * Finds the visible part of a picture and cuts it out. Both steps first pass the picture through
 * withAlpha, because the pixel scans read rows as QRgb and the row copy counts 4 bytes a pixel.
 * Conversions call findBoundingBox and resizeCropRect in turn with a cancel check, while
 * removeTransparentImageAreas awaits the scan as a background task.
 */
#include "pictavo/render/trim.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace pictavo {

void healthCheck(const CancelCheck& cancelled) {
  // An empty function means the work cannot be cancelled.
  if (cancelled && cancelled()) throw Cancelled("Kill thread");
}

namespace {

QImage withAlpha(const QImage& image) {
  const QImage::Format f = image.format();
  // Both formats keep alpha in the same bits, so they need no conversion.
  if (f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied) return image;
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

inline bool visible(const QRgb* row, int x) { return qAlpha(row[x]) != 0; }

bool rowVisible(const QImage& img, int y, int x0, int x1) {
  const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
  for (int x = x0; x < x1; ++x)
    if (visible(row, x)) return true;
  return false;
}

// Unlike x1 in rowVisible, y1 is included.
bool columnVisible(const QImage& img, int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    if (visible(reinterpret_cast<const QRgb*>(img.constScanLine(y)), x)) return true;
  return false;
}

}  // namespace

QRect findBoundingBox(const QImage& source, const CancelCheck& cancelled) {
  const QImage img = withAlpha(source);
  const int w = img.width(), h = img.height();
  int top = 0;
  while (top < h && !rowVisible(img, top, 0, w)) ++top;
  healthCheck(cancelled);
  if (top == h) return QRect(0, 0, w, h);  // nothing visible: keep the picture as it is
  // Row top is known to be visible, so the search upwards ends there at the latest.
  int bottom = h - 1;
  while (bottom > top && !rowVisible(img, bottom, 0, w)) --bottom;
  healthCheck(cancelled);
  int left = 0;
  while (left < w && !columnVisible(img, left, top, bottom)) ++left;
  healthCheck(cancelled);
  int right = w - 1;
  while (right > left && !columnVisible(img, right, top, bottom)) --right;
  healthCheck(cancelled);
  return QRect(left, top, right - left + 1, bottom - top + 1);
}

QImage resizeCropRect(const QImage& source, QRect r, const CancelCheck& cancelled) {
  if (source.isNull()) throw std::runtime_error("The picture has no frame");
  const QImage img = withAlpha(source);
  const int left = std::clamp(r.left(), 0, img.width() - 1);
  const int top = std::clamp(r.top(), 0, img.height() - 1);
  // Cut at the right edge: left 90 and width 20 in an image 100 wide leave 10.
  const int width = std::min(r.width(), img.width() - left);
  const int height = std::min(r.height(), img.height() - top);
  QImage out(width, height, img.format());
  for (int y = 0; y < height; ++y) {
    memcpy(out.scanLine(y), img.constScanLine(top + y) + size_t(left) * 4, size_t(width) * 4);
    if (y % 100 == 0) healthCheck(cancelled);
  }
  return out;
}

QCoro::Task<std::optional<QImage>> removeTransparentImageAreas(QImage picture) {
  if (picture.isNull()) co_return std::nullopt;
  // The lambda holds its own QImage, so the pixels stay alive for the background scan.
  QFuture<QRect> scan = QtConcurrent::run([copy = picture] { return findBoundingBox(copy); });
  const QRect box = co_await scan;
  if (box == picture.rect()) co_return picture;
  QImage trimmed = withAlpha(picture).copy(box);
  co_return trimmed;
}

}  // namespace pictavo
