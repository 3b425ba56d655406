#pragma once

#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The selectable seed colours of the theme; stored by member name.
class ColorSeed {
 public:
  enum Value : std::uint8_t { baseColor, indigo, blue, teal, green, yellow, orange, deepOrange, pink };

  constexpr ColorSeed(Value v = baseColor) : v_(v) {}
  constexpr operator Value() const { return v_; }

  QString name() const;
  QString label() const;
  QRgb color() const;

  static constexpr std::array<ColorSeed, 9> values() {
    return {baseColor, indigo, blue, teal, green, yellow, orange, deepOrange, pink};
  }
  static std::optional<ColorSeed> fromName(const QString& name);

 private:
  Value v_;
};
