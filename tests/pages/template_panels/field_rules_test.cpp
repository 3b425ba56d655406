#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "field_rules.h"

using namespace FieldRules;

namespace {

const QSize k800x480(800, 480);

// A new picture on an 800 x 480 template.
TEST(FieldRules, NewPictureSizeRule) {
  struct Case {
    QSize picture;
    QSizeF block;
  } cases[] = {
      {{800, 480}, {800, 480}},   // the template's size stays
      {{2000, 1000}, {200, 100}}, // a quarter of the width, aspect kept
      {{100, 50}, {100, 50}},     // small pictures keep their size
      {{150, 300}, {200, 400}},   // taller than a quarter: wider than the picture itself
      {{200, 120}, {200, 120}},   // exactly a quarter on both sides is not larger
      {{201, 120}, {200, 120 * 200.0 / 201}},
      {{200, 121}, {200, 121}},
  };
  for (const Case& c : cases) {
    const auto got = newPictureSize(c.picture, k800x480);
    ASSERT_TRUE(got) << c.picture.width() << "x" << c.picture.height();
    EXPECT_DOUBLE_EQ(got->width(), c.block.width()) << c.picture.width() << "x" << c.picture.height();
    EXPECT_DOUBLE_EQ(got->height(), c.block.height()) << c.picture.width() << "x" << c.picture.height();
  }
  // A picture without pixels on a side adds nothing.
  for (QSize none : {QSize(0, 0), QSize(0, 50), QSize(50, 0)}) EXPECT_FALSE(newPictureSize(none, k800x480));
}

// An edited picture coming back into a block.
TEST(FieldRules, EditedPictureSizeRule) {
  struct Case {
    QSizeF current;
    QSize picture;
    QSizeF block;
  } cases[] = {
      {{100, 100}, {150, 100}, {150, 100}},
      {{100, 100}, {400, 300}, {200, 150}},
      {{100, 100}, {150, 200}, {200, 200 * 200.0 / 150}},  // 266.67: 200 > 480 / 4
      {{800, 480}, {800, 480}, {800, 480}},                // already its size: unchanged
      {{400, 300}, {400, 300}, {400, 300}},                // unchanged although larger than a quarter
      {{100, 100}, {800, 480}, {200, 120}},                // the template's size is no exception here
  };
  for (const Case& c : cases) {
    const auto got = editedPictureSize(c.current, c.picture, k800x480);
    ASSERT_TRUE(got);
    EXPECT_DOUBLE_EQ(got->width(), c.block.width()) << c.picture.width() << "x" << c.picture.height();
    EXPECT_DOUBLE_EQ(got->height(), c.block.height()) << c.picture.width() << "x" << c.picture.height();
  }
  EXPECT_NEAR(editedPictureSize({1, 1}, {150, 200}, k800x480)->height(), 266.67, 0.005);
  EXPECT_FALSE(editedPictureSize({100, 100}, {0, 0}, k800x480));
}

TEST(FieldRules, InputFiltersAndParsing) {
  struct Case {
    QString typed, signedKept, digitsKept;
  } cases[] = {
      {"12a3", "12", "123"}, {"1a2", "1", "12"}, {"-25", "-25", "25"}, {"-", "-", ""},
      {"--3", "-", "3"},     {"a1", "", "1"},    {"", "", ""},         {"١٢", "", ""},  // other digit scripts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(leadingSignedDigits(c.typed), c.signedKept) << c.typed.toStdString();
    EXPECT_EQ(digitsOnly(c.typed), c.digitsKept) << c.typed.toStdString();
  }
  EXPECT_FALSE(parse(""));
  EXPECT_FALSE(parse("-"));
  EXPECT_EQ(parse("-25"), -25.0);
  EXPECT_EQ(parse("007"), 7.0);

  // Shown truncated toward zero; what is not finite shows 0.
  EXPECT_EQ(truncatedText(100.7), "100");
  EXPECT_EQ(truncatedText(-25.9), "-25");
  EXPECT_EQ(truncatedText(-0.4), "0");
  EXPECT_EQ(truncatedText(std::numeric_limits<double>::quiet_NaN()), "0");
  EXPECT_EQ(truncatedText(std::numeric_limits<double>::infinity()), "0");
  // A text being typed that already stands for the value is left alone.
  EXPECT_TRUE(showsTruncated("-", 0));
  EXPECT_TRUE(showsTruncated("", 0));
  EXPECT_TRUE(showsTruncated("100", 100.7));
  EXPECT_FALSE(showsTruncated("10", 100));
}

TEST(FieldRules, DegreesShownInOneTurn) {
  const double pi = std::numbers::pi;
  struct Case {
    double radians;
    int shown;
  } cases[] = {
      {0, 0},          {pi / 4, 45},       {-pi / 2, 270},   {44.6 * pi / 180, 45},
      {2 * pi, 0},     {-2 * pi, 0},       {-5 * pi / 2, 270}, {9 * pi / 2, 90},
      {-7 * pi, 180},  {359.4 * pi / 180, 359},
  };
  for (const Case& c : cases) EXPECT_EQ(roundedDegrees(c.radians), c.shown) << c.radians;
  for (double r : {-100.0, -13.2, 7.0, 1e6}) {
    EXPECT_GE(shownDegrees(r), 0) << r;
    EXPECT_LT(shownDegrees(r), 360) << r;
  }
  EXPECT_EQ(roundedDegrees(std::numeric_limits<double>::quiet_NaN()), 0);
  // "360" typed stands for a whole turn, which shows as 0.
  EXPECT_TRUE(showsDegrees("360", 2 * pi));
  EXPECT_TRUE(showsDegrees("", 0));
  EXPECT_FALSE(showsDegrees("4", radiansOf(40)));
}

TEST(FieldRules, TypedSizes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    bool width;  // typed into the width field, else the height field
    QSizeF current;
    QString text;
    bool lock;
    std::optional<double> ratio;
    QSizeF result;
  } cases[] = {
      {"locked width", true, {200, 100}, "300", true, 2.0, {300, 150}},
      {"locked height", false, {300, 150}, "50", true, 2.0, {100, 50}},
      {"unlocked width keeps the height", true, {200, 100}, "300", false, 2.0, {300, 100}},
      {"unlocked height keeps the width", false, {200, 100}, "30", false, std::nullopt, {200, 30}},
      {"locked without a ratio is 1", true, {200, 100}, "70", true, std::nullopt, {70, 70}},
      {"emptied without a ratio", true, {200, 100}, "", false, std::nullopt, {100, 100}},
      {"emptied with a ratio", false, {200, 100}, "", true, 2.0, {100, 50}},
      {"a typed 0 is 1", true, {200, 100}, "0", true, 2.0, {1, 0.5}},
      {"a typed 0 height is 1", false, {200, 100}, "0", false, std::nullopt, {200, 1}},
      {"ratio 0 counts as none", true, {200, 0}, "80", true, 0.0, {80, 80}},
      {"ratio NaN counts as none", false, {0, 0}, "80", true, nan, {80, 80}},
      {"ratio inf counts as none", true, {200, 0}, "80", true, inf, {80, 80}},
      {"negative ratio counts as none", true, {200, 100}, "", true, -2.0, {100, 100}},
  };
  for (const Case& c : cases) {
    const QSizeF got = c.width ? widthTyped(c.current, c.text, c.lock, c.ratio)
                               : heightTyped(c.current, c.text, c.lock, c.ratio);
    EXPECT_DOUBLE_EQ(got.width(), c.result.width()) << c.what;
    EXPECT_DOUBLE_EQ(got.height(), c.result.height()) << c.what;
    EXPECT_TRUE(std::isfinite(got.width()) && std::isfinite(got.height()) && got.width() > 0 && got.height() > 0)
        << c.what;
  }
}

}  // namespace
