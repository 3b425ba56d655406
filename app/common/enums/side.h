#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Panel face. Stored by member name; the command frames carry the numeric code.
class Side {
 public:
  enum Value : std::uint8_t { a, b, ab };

  constexpr Side(Value v = a) : v_(v) {}
  constexpr operator Value() const { return v_; }

  // Member name, also the label: "a", "b", "ab".
  QString name() const {
    switch (v_) {
      case b: return QStringLiteral("b");
      case ab: return QStringLiteral("ab");
      case a: break;
    }
    return QStringLiteral("a");
  }
  QString label() const { return name(); }
  QString debugString() const { return QStringLiteral("Side.") + name(); }
  constexpr int code() const { return v_ == a ? 3 : v_ == b ? 2 : 1; }

  static constexpr std::array<Side, 3> values() { return {Side(a), Side(b), Side(ab)}; }

  // Any text that is no member name gives `a`.
  static Side fromName(const QString& name) {
    for (Side s : values())
      if (s.name() == name) return s;
    return Side(a);
  }

 private:
  Value v_;
};
