#include "values/theme_data.h"

#include <algorithm>
#include <cmath>

namespace {

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double fromLinear(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

double f(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }
double fInv(double t) { return t * t * t > 216.0 / 24389 ? t * t * t : (116 * t - 16) / (24389.0 / 27); }

struct Lab {
  double l, a, b;
};

Lab toLab(QRgb c) {
  const double r = toLinear(qRed(c) / 255.0), g = toLinear(qGreen(c) / 255.0), b = toLinear(qBlue(c) / 255.0);
  const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
  const double fx = f(x / kXn), fy = f(y / kYn), fz = f(z / kZn);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Linear sRGB of a Lab colour; false when it lies outside the gamut.
bool toRgb(const Lab& lab, QRgb* out) {
  const double fy = (lab.l + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
  const double x = kXn * fInv(fx), y = kYn * fInv(fy), z = kZn * fInv(fz);
  const double lin[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                         0.0557 * x - 0.2040 * y + 1.0570 * z};
  int ch[3];
  for (int i = 0; i < 3; ++i) {
    if (lin[i] < -1e-4 || lin[i] > 1 + 1e-4) return false;
    ch[i] = int(std::lround(std::clamp(fromLinear(std::clamp(lin[i], 0.0, 1.0)), 0.0, 1.0) * 255));
  }
  *out = qRgb(ch[0], ch[1], ch[2]);
  return true;
}

}  // namespace

QRgb toneOf(QRgb seed, double tone, double chromaScale) {
  const Lab lab = toLab(seed);
  const double hue = std::atan2(lab.b, lab.a);
  double chroma = std::hypot(lab.a, lab.b) * chromaScale;
  QRgb out = 0;
  for (; chroma > 0; chroma -= 0.5)
    if (toRgb({tone, chroma * std::cos(hue), chroma * std::sin(hue)}, &out)) return out;
  toRgb({tone, 0, 0}, &out);
  return out;
}

ColorScheme ColorScheme::fromSeed(QRgb seed) {
  ColorScheme s;
  s.primary = toneOf(seed, 40);
  s.onPrimary = 0xFFFFFFFF;
  s.primaryContainer = toneOf(seed, 90);
  s.onPrimaryContainer = toneOf(seed, 10);
  s.secondaryContainer = toneOf(seed, 90, 0.33);
  s.surface = toneOf(seed, 98, 0.1);
  s.onSurface = toneOf(seed, 10, 0.1);
  s.surfaceVariant = toneOf(seed, 90, 0.2);
  s.outline = toneOf(seed, 50, 0.2);
  return s;
}

ThemeData ThemeData::fromSeed(QRgb seed) {
  ThemeData t;
  t.fontFamily = QStringLiteral("微软雅黑");
  t.dark = false;
  t.colorScheme = ColorScheme::fromSeed(seed);
  t.appBarTitle = TextStyle{0xFF000000, 18, 700};
  return t;
}
