#include "enums/refresh_status.h"

namespace {

struct Row {
  const char* name;
  const char* label;
  QRgb color;
};

constexpr Row kRows[RefreshStatus::count] = {
    {"binGenerating", "bin文件生成中", 0xFF315A74},
    {"binGenerateFailed", "bin文件生成失败", 0xFFB71C1C},
    {"scanning", "扫描设备中", 0xFF90CAF9},
    {"notFound", "未发现设备", 0xFFD32F2F},
    {"queueing", "排队中", 0xFF81C784},
    {"connecting", "正在连接", 0xFF43A047},
    {"connectFailed", "连接失败", 0xFFE57373},
    {"discovering", "服务获取中", 0xFF1976D2},
    {"discoverFailed", "服务获取失败", 0xFFF44336},
    {"connected", "连接成功", 0xFF4CAF50},
    {"transferring", "数据传输中", 0xFF2196F3},
    {"transferFailed", "数据传输失败", 0xFFD32F2F},
    {"retrying", "重试中", 0xFFFFA000},
    {"bluetoothIsTurnedOff", "蓝牙意外关闭", 0xFFD50000},
    {"transferSuccess", "刷新成功", 0xFF4CD964},
};

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFF44336;
constexpr QRgb kGreen = 0xFF4CAF50;
constexpr QRgb kBlue = 0xFF2196F3;

}  // namespace

QString RefreshStatus::name() const { return QString::fromLatin1(kRows[v_].name); }
QString RefreshStatus::label() const { return QString::fromUtf8(kRows[v_].label); }
QRgb RefreshStatus::color() const { return kRows[v_].color; }
QString RefreshStatus::debugString() const { return QStringLiteral("RefreshStatus.") + name(); }

QRgb RefreshStatus::textTipColor() const {
  switch (v_) {
    case transferSuccess:
      return kGreen;
    case binGenerateFailed:
    case notFound:
    case connectFailed:
    case discoverFailed:
    case retrying:
    case bluetoothIsTurnedOff:
    case transferFailed:
      return kRed;
    default:
      return kBlack;
  }
}

QRgb RefreshStatus::progressColor() const {
  const QRgb c = textTipColor();
  return c == kBlack ? kBlue : c;
}

RefreshStatus RefreshStatus::fromName(const QString* name) {
  if (name)
    for (RefreshStatus s : values())
      if (s.name() == *name) return s;
  return RefreshStatus(scanning);
}
