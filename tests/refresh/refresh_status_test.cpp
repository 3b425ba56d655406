#include <gtest/gtest.h>

#include "enums/refresh_status.h"

TEST(RefreshStatus, TableAndColours) {
  constexpr QRgb black = 0xFF000000, red = 0xFFF44336, green = 0xFF4CAF50, blue = 0xFF2196F3;
  struct Row {
    const char* name;
    const char* label;
    QRgb color;
    QRgb tip;
  } rows[] = {
      {"binGenerating", "bin文件生成中", 0xFF315A74, black},
      {"binGenerateFailed", "bin文件生成失败", 0xFFB71C1C, red},
      {"scanning", "扫描设备中", 0xFF90CAF9, black},
      {"notFound", "未发现设备", 0xFFD32F2F, red},
      {"queueing", "排队中", 0xFF81C784, black},
      {"connecting", "正在连接", 0xFF43A047, black},
      {"connectFailed", "连接失败", 0xFFE57373, red},
      {"discovering", "服务获取中", 0xFF1976D2, black},
      {"discoverFailed", "服务获取失败", 0xFFF44336, red},
      {"connected", "连接成功", 0xFF4CAF50, black},
      {"transferring", "数据传输中", 0xFF2196F3, black},
      {"transferFailed", "数据传输失败", 0xFFD32F2F, red},
      {"retrying", "重试中", 0xFFFFA000, red},
      {"bluetoothIsTurnedOff", "蓝牙意外关闭", 0xFFD50000, red},
      {"transferSuccess", "刷新成功", 0xFF4CD964, green},
  };
  ASSERT_EQ(std::size(rows), size_t(RefreshStatus::count));
  for (int i = 0; i < RefreshStatus::count; ++i) {
    const RefreshStatus s = RefreshStatus::values()[i];
    const Row& r = rows[i];
    EXPECT_EQ(int(s), i);
    EXPECT_EQ(s.name(), QLatin1String(r.name));
    EXPECT_EQ(s.label(), QString::fromUtf8(r.label));
    EXPECT_EQ(s.color(), r.color) << r.name;
    EXPECT_EQ(s.textTipColor(), r.tip) << r.name;
    EXPECT_EQ(s.progressColor(), r.tip == black ? blue : r.tip) << r.name;
    EXPECT_EQ(RefreshStatus::fromName(s.name()), s);
  }
  EXPECT_EQ(RefreshStatus(RefreshStatus::notFound).debugString(), "RefreshStatus.notFound");
}

TEST(RefreshStatus, UnknownNamesReadAsScanning) {
  for (const QString& n : {QString(), QStringLiteral("TransferSuccess"), QStringLiteral("done")})
    EXPECT_EQ(RefreshStatus::fromName(n), RefreshStatus::scanning) << n.toStdString();
  EXPECT_EQ(RefreshStatus::fromName(nullptr), RefreshStatus::scanning);
}
