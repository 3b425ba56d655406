#include "values/color_seed.h"

namespace {

struct Row {
  const char* name;
  const char* label;
  QRgb color;
};

constexpr Row kRows[] = {
    {"baseColor", "M3 Baseline", 0xFF6750A4}, {"indigo", "Indigo", 0xFF3F51B5},
    {"blue", "Blue", 0xFF2196F3},             {"teal", "Teal", 0xFF009688},
    {"green", "Green", 0xFF4CAF50},           {"yellow", "Yellow", 0xFFFFEB3B},
    {"orange", "Orange", 0xFFFF9800},         {"deepOrange", "Deep Orange", 0xFFFF5722},
    {"pink", "Pink", 0xFFE91E63},
};

}  // namespace

QString ColorSeed::name() const { return QString::fromLatin1(kRows[v_].name); }
QString ColorSeed::label() const { return QString::fromLatin1(kRows[v_].label); }
QRgb ColorSeed::color() const { return kRows[v_].color; }

std::optional<ColorSeed> ColorSeed::fromName(const QString& name) {
  for (ColorSeed s : values())
    if (s.name() == name) return s;
  return std::nullopt;
}
