/*
 * Pins the fixed tables behind Side and DeviceType: names, codes, sizes, rotations and palettes.
 * Other code packs pixels and picks devices by these values, so a changed entry shows up here
 * first.
 */
#include <gtest/gtest.h>

#include "enums/device_type.h"
#include "enums/side.h"

// Text other than the exact lower-case names falls back to side a with code 3, the empty string
// and "AB" included.
TEST(Side, NamesAndCodes) {
  struct Case {
    const char* text;
    Side::Value side;
    int code;
  } cases[] = {{"a", Side::a, 3}, {"b", Side::b, 2}, {"ab", Side::ab, 1},
               {"", Side::a, 3},  {"AB", Side::a, 3}, {"c", Side::a, 3}};
  for (const Case& c : cases) {
    const Side s = Side::fromName(QString::fromLatin1(c.text));
    EXPECT_EQ(s, c.side) << c.text;
    EXPECT_EQ(s.code(), c.code) << c.text;
  }
  EXPECT_EQ(Side(Side::ab).name(), "ab");
}

// The match is a case-sensitive prefix: "RC_074x" is accepted and maps to RA_074, while "XRA_074"
// has its prefix in the wrong place and "RD_02" is too short.
TEST(DeviceType, FromDeviceName) {
  struct Case {
    const char* name;
    std::optional<DeviceType::Value> type;
  } cases[] = {
      {"RA_074_1234", DeviceType::RA_074}, {"RB_074", DeviceType::RA_074},   {"RC_074x", DeviceType::RA_074},
      {"RD_026A", DeviceType::RD_026},     {"RE_040", DeviceType::RE_040},   {"rd_026", std::nullopt},
      {"", std::nullopt},                  {"XRA_074", std::nullopt},        {"RD_02", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto t = DeviceType::fromDeviceName(QString::fromLatin1(c.name));
    // Must stop the test on a mismatch, because the next step dereferences c.type whenever t is
    // set.
    ASSERT_EQ(t.has_value(), c.type.has_value()) << c.name;
    if (t) {
      EXPECT_EQ(*t, *c.type) << c.name;
    }
  }
}

TEST(DeviceType, Table) {
  const DeviceType ra = DeviceType::RA_074, rd = DeviceType::RD_026, re = DeviceType::RE_040;
  EXPECT_EQ(ra.pixelSize(), QSize(800, 480));
  EXPECT_EQ(rd.pixelSize(), QSize(296, 152));
  EXPECT_EQ(re.pixelSize(), QSize(640, 400));
  EXPECT_EQ(ra.rotation(), 270);
  EXPECT_EQ(rd.rotation(), 270);
  EXPECT_EQ(re.rotation(), 0);
  EXPECT_EQ(ra.side(), Side::ab);
  EXPECT_EQ(rd.side(), Side::a);
  EXPECT_EQ(ra.name(), QStringLiteral("会议桌牌"));
  EXPECT_EQ(rd.size(), QStringLiteral("2.66寸"));
  // Order matters as much as content: a colour's position is its code in the seven-colour packing,
  // so red at index 4 is packed as 4.
  EXPECT_EQ(ra.colorValues(), (QList<QRgb>{0xFF000000, 0xFFFFFFFF, 0xFFFF0000}));
  EXPECT_EQ(re.colorValues(),
            (QList<QRgb>{0xFF000000, 0xFFFFFFFF, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000, 0xFFFFFF00, 0xFFFFA500}));
  EXPECT_EQ(re.colors()[6].name, QStringLiteral("橙"));
  for (DeviceType t : DeviceType::values()) EXPECT_EQ(DeviceType::fromMemberName(t.memberName()), t);
  EXPECT_FALSE(DeviceType::fromMemberName("ra_074").has_value());
}
