#pragma once

#include <QSizeF>
#include <QString>
#include <cstdint>

#include "value/value.h"

// Size as {"width", "height"}, both floats.
namespace SizeToJson {
Value toJson(const QSizeF& size);
// Both entries must be floats (an integer 800 is refused); throws ValueError.
QSizeF fromJson(const ValueMap& map);
}  // namespace SizeToJson

enum class TextAlign { left, right, center, justify, start, end };

namespace TextAlignExt {
QString name(TextAlign align);
// A known name gives that alignment; anything else gives left.
TextAlign fromString(const QString& text);
}  // namespace TextAlignExt

// Font weights are 100 to 900 (400 normal, 700 bold).
namespace FontWeightExt {
// "w100" to "w900" for those nine weights, "normal" for any other.
QString name(int weight);
// "w100" to "w900" give that weight, anything else 400.
int fromName(const QString& text);
}  // namespace FontWeightExt

enum class TextDecoration : std::uint8_t { none = 0, underline = 1, overline = 2, lineThrough = 4 };
inline TextDecoration operator|(TextDecoration a, TextDecoration b) {
  return TextDecoration(std::uint8_t(a) | std::uint8_t(b));
}

namespace TextDecorationMask {
// none 0, underline 1, overline 2, line-through 4; a combination of several gives 0.
int mask(TextDecoration decoration);
}  // namespace TextDecorationMask

struct RotatedSize {
  int width;
  int height;
  bool operator==(const RotatedSize&) const = default;
};
// The bounding size of width x height turned by `angle` degrees, truncated toward zero.
RotatedSize calculateRotatedDimensions(double width, double height, double angle);
