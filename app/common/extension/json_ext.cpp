#include "extension/json_ext.h"

#include <cmath>
#include <numbers>

#include "entities/json_read.h"

namespace SizeToJson {

Value toJson(const QSizeF& size) { return ValueMap{{"width", size.width()}, {"height", size.height()}}; }

QSizeF fromJson(const ValueMap& map) { return {json::floating(map, "width"), json::floating(map, "height")}; }

}  // namespace SizeToJson

namespace {
const char* const kAlignNames[] = {"left", "right", "center", "justify", "start", "end"};
}

namespace TextAlignExt {

QString name(TextAlign align) { return QString::fromLatin1(kAlignNames[int(align)]); }

TextAlign fromString(const QString& text) {
  for (int i = 0; i < 6; ++i)
    if (text == QLatin1String(kAlignNames[i])) return TextAlign(i);
  return TextAlign::left;
}

}  // namespace TextAlignExt

namespace FontWeightExt {

QString name(int weight) {
  if (weight >= 100 && weight <= 900 && weight % 100 == 0) return QStringLiteral("w%1").arg(weight);
  return QStringLiteral("normal");
}

int fromName(const QString& text) {
  for (int w = 100; w <= 900; w += 100)
    if (text == name(w)) return w;
  return 400;
}

}  // namespace FontWeightExt

namespace TextDecorationMask {

int mask(TextDecoration decoration) {
  switch (decoration) {
    case TextDecoration::underline: return 1;
    case TextDecoration::overline: return 2;
    case TextDecoration::lineThrough: return 4;
    default: return 0;
  }
}

}  // namespace TextDecorationMask

RotatedSize calculateRotatedDimensions(double width, double height, double angle) {
  const double rad = angle * std::numbers::pi / 180;
  const double c = std::cos(rad), s = std::sin(rad);
  const double w = std::abs(width * c) + std::abs(height * s);
  const double h = std::abs(width * s) + std::abs(height * c);
  return {int(std::trunc(w)), int(std::trunc(h))};
}
