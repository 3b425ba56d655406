#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

// A colour triple that may leave the byte range while errors are carried.
struct VectorRGB {
  int r = 0;
  int g = 0;
  int b = 0;

  VectorRGB add(const VectorRGB& o) const { return {r + o.r, g + o.g, b + o.b}; }
  VectorRGB subtract(const VectorRGB& o) const { return {r - o.r, g - o.g, b - o.b}; }
  // Each channel times f, truncated toward zero.
  VectorRGB scalarMultiply(double f) const { return {int(r * f), int(g * f), int(b * f)}; }
  VectorRGB clip() const;
  int fastDifferenceTo(const VectorRGB& o) const;
  QString toString() const;

  static VectorRGB fromColor(QRgb argb) { return {qRed(argb), qGreen(argb), qBlue(argb)}; }
  QRgb toImgColor() const { return qRgb(r, g, b); }
  bool operator==(const VectorRGB&) const = default;
};

// The panel's colours, in palette order; alpha dropped.
class ColorPalette {
 public:
  explicit ColorPalette(const QList<QRgb>& colors);
  // Nearest entry by fastDifferenceTo; of equally near entries the later one wins.
  VectorRGB getClosestMatch(const VectorRGB& colour) const;
  const QList<VectorRGB>& entries() const { return entries_; }

 private:
  QList<VectorRGB> entries_;
};

// Error diffusion over the palette, rows top to bottom, left to right, in place.
class Ditherer {
 public:
  explicit Ditherer(ColorPalette palette) : palette_(std::move(palette)) {}
  // Converts `image` to straight 8-bit RGBA first when it is in another format.
  void dither(QImage& image) const;

 private:
  ColorPalette palette_;
};

namespace DithererUtil {
// Dithers `image` in place to `colors` and returns it.
QImage& imgImage(QImage& image, const QList<QRgb>& colors);
}  // namespace DithererUtil
