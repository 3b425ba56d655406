#pragma once

#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "enums/side.h"

// One named panel colour; the order of a type's colours is the encoder's palette order.
struct DeviceColor {
  QString name;
  QRgb argb;
};

// The closed table of supported panel models, in search and tab order.
class DeviceType {
 public:
  enum Value : std::uint8_t { RA_074, RD_026, RE_040 };

  constexpr DeviceType(Value v) : v_(v) {}
  constexpr operator Value() const { return v_; }

  QString memberName() const;    // "RA_074", "RD_026", "RE_040": the stored form
  int width() const;
  int height() const;
  QSize pixelSize() const { return {width(), height()}; }
  QString name() const;          // display name
  Side side() const;
  QString size() const;          // size text, e.g. "7.4寸"
  QString namePrefixes() const;  // comma-separated advertised-name prefixes
  QString image() const;         // asset path of the type's picture
  int rotation() const;          // clockwise degrees from design to panel
  const QList<DeviceColor>& colors() const;
  QList<QRgb> colorValues() const;  // the ARGB values of colors(), in order

  static constexpr std::array<DeviceType, 3> values() {
    return {DeviceType(RA_074), DeviceType(RD_026), DeviceType(RE_040)};
  }
  // First type (table order) one of whose prefixes starts `name`, case-sensitive.
  static std::optional<DeviceType> fromDeviceName(const QString& name);
  // Type whose member name equals `name`.
  static std::optional<DeviceType> fromMemberName(const QString& name);

 private:
  Value v_;
};
