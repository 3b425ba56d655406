#include <gtest/gtest.h>

#include "utils/time_ago.h"

TEST(TimeAgo, ChineseTextsByElapsedTime) {
  TimeAgo::setLocaleMessages("zh_CN", TimeAgo::chinese());
  constexpr qint64 s = 1000, m = 60 * s, h = 60 * m, d = 24 * h;
  const qint64 now = 1735689600000;
  struct Case {
    qint64 ago;
    const char* text;
  } cases[] = {
      {0, "刚刚"},     {59 * s, "刚刚"},    {-5 * m, "刚刚"},     {m, "1分钟前"},     {59 * m, "59分钟前"},
      {h, "1小时前"},  {23 * h, "23小时前"}, {d, "1天前"},         {29 * d, "29天前"}, {30 * d, "1个月前"},
      {364 * d, "12个月前"}, {365 * d, "1年前"}, {3 * 365 * d, "3年前"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeAgo::format(now - c.ago, now, "zh_CN"), QString(c.text)) << c.ago;
  EXPECT_EQ(TimeAgo::format(now - 2 * h, now, "xx"), "2 hours ago");
}
