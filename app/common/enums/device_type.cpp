#include "enums/device_type.h"

#include <QStringList>

namespace {

struct Row {
  const char* member;
  int width;
  int height;
  const char* name;
  Side side;
  const char* size;
  const char* prefixes;
  const char* image;
  int rotation;
};

constexpr Row kRows[] = {
    {"RA_074", 800, 480, "会议桌牌", Side::ab, "7.4寸", "RA_074,RB_074,RC_074",
     "assets/images/device_type/table.png", 270},
    {"RD_026", 296, 152, "标签", Side::a, "2.66寸", "RD_026", "assets/images/device_type/tag.png", 270},
    {"RE_040", 640, 400, "七彩标签", Side::a, "4.0寸", "RE_040", "assets/images/device_type/re_040.png", 0},
};

const QList<DeviceColor>& colorTable(DeviceType::Value v) {
  static const QList<DeviceColor> three = {
      {QStringLiteral("黑"), 0xFF000000},
      {QStringLiteral("白"), 0xFFFFFFFF},
      {QStringLiteral("红"), 0xFFFF0000},
  };
  static const QList<DeviceColor> seven = {
      {QStringLiteral("黑"), 0xFF000000}, {QStringLiteral("白"), 0xFFFFFFFF}, {QStringLiteral("绿"), 0xFF00FF00},
      {QStringLiteral("蓝"), 0xFF0000FF}, {QStringLiteral("红"), 0xFFFF0000}, {QStringLiteral("黄"), 0xFFFFFF00},
      {QStringLiteral("橙"), 0xFFFFA500},
  };
  return v == DeviceType::RE_040 ? seven : three;
}

}  // namespace

QString DeviceType::memberName() const { return QString::fromLatin1(kRows[v_].member); }
int DeviceType::width() const { return kRows[v_].width; }
int DeviceType::height() const { return kRows[v_].height; }
QString DeviceType::name() const { return QString::fromUtf8(kRows[v_].name); }
Side DeviceType::side() const { return kRows[v_].side; }
QString DeviceType::size() const { return QString::fromUtf8(kRows[v_].size); }
QString DeviceType::namePrefixes() const { return QString::fromLatin1(kRows[v_].prefixes); }
QString DeviceType::image() const { return QString::fromLatin1(kRows[v_].image); }
int DeviceType::rotation() const { return kRows[v_].rotation; }
const QList<DeviceColor>& DeviceType::colors() const { return colorTable(v_); }

QList<QRgb> DeviceType::colorValues() const {
  QList<QRgb> out;
  for (const DeviceColor& c : colors()) out << c.argb;
  return out;
}

std::optional<DeviceType> DeviceType::fromDeviceName(const QString& name) {
  for (DeviceType t : values()) {
    const QStringList prefixes = t.namePrefixes().split(QLatin1Char(','));
    for (const QString& p : prefixes)
      if (name.startsWith(p, Qt::CaseSensitive)) return t;
  }
  return std::nullopt;
}

std::optional<DeviceType> DeviceType::fromMemberName(const QString& name) {
  for (DeviceType t : values())
    if (t.memberName() == name) return t;
  return std::nullopt;
}
