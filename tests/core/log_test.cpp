#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "utils/log.h"

namespace {

struct Captured {
  log::Logger logger;
  log::Level level;
  QString framed;
};

class LogCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = log::setOutput([this](log::Logger l, log::Level v, const QString& f) { lines.push_back({l, v, f}); });
  }
  void TearDown() override { log::setOutput(previous); }

  // The message lines of a framed event, without the frame.
  static QStringList body(const QString& framed) {
    QStringList rows = framed.split(u'\n');
    QStringList out;
    for (qsizetype i = 3; i + 1 < rows.size(); ++i) out << rows[i].mid(2);
    return out;
  }

  log::Output previous;
  std::vector<Captured> lines;
};

}  // namespace

TEST(LogGetString, DropsAbsentPartsAndJoinsTheRestWithLineBreaks) {
  const std::optional<int> none;
  const std::optional<int> seven = 7;
  struct Case {
    QString got;
    QString want;
  } cases[] = {
      {log::getString("a", nullptr, "c"), "a\nc"},
      {log::getString("a", "a"), "a\na"},
      {log::getString(nullptr, "b"), "b"},
      {log::getString("x", nullptr), "x"},
      {log::getString(), ""},
      {log::getString("", "b"), "\nb"},
      {log::getString(42, 1.5, true), "42\n1.5\ntrue"},
      {log::getString(std::runtime_error("box is locked")), "box is locked"},
      {log::getString(none, seven), "7"},
      {log::getString(QStringLiteral("电量"), qint64(1) << 62), QString("电量\n%1").arg(qint64(1) << 62)},
      {log::getString(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(LogFrame, EveryBorderIsTheLineWidthAndEachMessageLineIsFramed) {
  const QString framed = log::frame(log::Level::error, "first\nsecond");
  const QStringList rows = framed.split(u'\n');
  ASSERT_EQ(rows.size(), 6);
  EXPECT_TRUE(rows[0].startsWith(u'┌'));
  EXPECT_TRUE(rows[5].startsWith(u'└'));
  for (int i : {0, 2, 5}) EXPECT_EQ(rows[i].size(), log::kLineWidth) << i;
  EXPECT_EQ(rows[3], "│ first");
  EXPECT_EQ(rows[4], "│ second");
  EXPECT_TRUE(rows[1].contains("ERROR"));
}

TEST_F(LogCapture, EachOperationWritesOneEventOnItsLoggerAtItsLevel) {
  log::info("i");
  log::warn("已关闭扫描");
  log::error("a", nullptr, "c");
  log::success("刷新成功");
  log::smInfo("s", "t");
  log::smError("e", std::runtime_error("boom"));
  log::smSuccess("更新电量成功: AABBCCDDEEFF", 87);

  using L = log::Logger;
  using V = log::Level;
  struct Want {
    L logger;
    V level;
    QStringList body;
  } want[] = {
      {L::main, V::info, {"i"}},
      {L::main, V::warning, {"已关闭扫描"}},
      {L::main, V::error, {"a", "c"}},
      {L::success, V::info, {"刷新成功"}},
      {L::small, V::info, {"s", "t"}},
      {L::small, V::error, {"e", "boom"}},
      {L::success, V::info, {"更新电量成功: AABBCCDDEEFF", "87"}},
  };
  ASSERT_EQ(lines.size(), std::size(want));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].logger, want[i].logger) << i;
    EXPECT_EQ(lines[i].level, want[i].level) << i;
    EXPECT_EQ(body(lines[i].framed), want[i].body) << i;
  }
}

TEST_F(LogCapture, AFailingOutputNeverReachesTheCaller) {
  log::setOutput([](log::Logger, log::Level, const QString&) { throw std::runtime_error("console gone"); });
  EXPECT_NO_THROW(log::error("x"));
}

// The class shares its name with the C library's log(); both stay usable.
TEST(LogName, CoexistsWithTheMathFunction) { EXPECT_DOUBLE_EQ(std::log(1.0), 0.0); }
