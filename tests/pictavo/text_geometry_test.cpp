/*
 * Checks the shapes drawn behind text, first on hand-made line boxes and then on lines measured
 * from a real font. The hand-made boxes go through the per-line geometry and the grouping into
 * paths, so their expected edges can be worked out on paper. Results are read from path bounds and
 * from points that must lie inside or outside. The last test lays out real strings and compares
 * sizes with each other, so it holds no font-dependent number.
 */
#include <gtest/gtest.h>

#include "pictavo/model/rounded_text.h"

using namespace pictavo;

namespace {

LineMetrics line(int number, double left, double width, double height = 35) {
  LineMetrics m;
  m.lineNumber = number;
  m.left = left;
  m.width = width;
  m.height = height;
  m.ascent = height * 0.8;
  m.descent = height * 0.2;
  m.baseline = number * height + m.ascent;
  return m;
}

// Groups with an empty path are not counted, so a text of zero-width lines gives 0 however it is
// grouped.
int shapes(const std::vector<LineMetrics>& lines) {
  int n = 0;
  for (const auto& g : computeLines(lines))
    if (!backgroundPath(g).isEmpty()) ++n;
  return n;
}

}  // namespace

TEST(RoundedText, ForegroundFollowsTheBackgroundLuminance) {
  // A background with zero alpha has no colour to contrast with, so the answer is empty rather
  // than black or white.
  EXPECT_FALSE(foregroundColor(0x00FFFFFF).has_value());
  EXPECT_EQ(*foregroundColor(0xFFFFFFFF), 0xFF000000u);
  EXPECT_EQ(*foregroundColor(0xFF000000), 0xFFFFFFFFu);
  EXPECT_EQ(*foregroundColor(0xFFFFEB3B), 0xFF000000u);
  EXPECT_EQ(*foregroundColor(0xFF1565C0), 0xFFFFFFFFu);
}

TEST(RoundedText, LineGeometry) {
  // The side padding is 0.3 of the height, 10.5 here. Halves round away from zero: x is round(9.5)
  // = 10, and the right edge is round(10 + 111 + 10.5) = 132. fullWidth() is thus a right edge,
  // not a width.
  const LineMetricsHelper first(line(0, 20, 100), 1);
  EXPECT_EQ(first.x(), std::round(20 - 10.5));
  EXPECT_EQ(first.y(), 0);
  EXPECT_EQ(first.fullWidth(), std::round(first.x() + std::round(100 + 10.5) + 10.5));
  EXPECT_DOUBLE_EQ(first.fullHeight(), 35 + 35 * 0.175 / 2);
  EXPECT_DOUBLE_EQ(first.outerRadius(), 10);
  EXPECT_EQ(first.toString().left(18), "LineMetricsHelper(");
}

TEST(RoundedText, ShapesSplitAtEmptyLinesAndNothingForNoText) {
  EXPECT_EQ(shapes({}), 0);
  EXPECT_EQ(shapes({line(0, 0, 0)}), 0);
  EXPECT_EQ(shapes({line(0, 0, 80)}), 1);
  EXPECT_EQ(shapes({line(0, 0, 80), line(1, 0, 60)}), 1);
  EXPECT_EQ(shapes({line(0, 0, 80), line(1, 0, 0), line(2, 0, 60)}), 2);

  // One line: a rounded rectangle over the padded line box.
  const auto groups = computeLines({line(0, 10, 80)});
  const QRectF box = backgroundPath(groups[0]).boundingRect();
  const LineMetricsHelper h(line(0, 10, 80), 1);
  EXPECT_NEAR(box.left(), h.x(), 1e-9);
  EXPECT_NEAR(box.right(), h.fullWidth(), 1e-9);
  EXPECT_NEAR(box.bottom(), h.fullHeight(), 1e-9);
}

TEST(RoundedText, NearEqualLinesShareTheLowerLinesEdges) {
  // Widths 100 and 95 differ by less than the outer radius (10): one straight-sided box.
  const auto g = computeLines({line(0, 0, 100), line(1, 2.5, 95)});
  const QRectF box = backgroundPath(g[0]).boundingRect();
  // The lower line spans -8 to 109 and the upper one alone would span -11 to 111, so these bounds
  // show which line won.
  const LineMetricsHelper lower(line(1, 2.5, 95), 2);
  EXPECT_NEAR(box.left(), lower.x(), 1e-9);
  EXPECT_NEAR(box.right(), lower.fullWidth(), 1e-9);
  // Far apart widths keep the wider line's edge.
  const auto wide = computeLines({line(0, 0, 200), line(1, 50, 100)});
  EXPECT_NEAR(backgroundPath(wide[0]).boundingRect().right(), LineMetricsHelper(line(0, 0, 200), 2).fullWidth(), 1e-9);
}

TEST(RoundedText, LeftAlignedNarrowingLinesMakeOneStepShapeWithConcaveJoints) {
  // Widths 200, 120, 60 from the left edge, lines 35 high: right edges at 211, 131 and 71, the joints
  // at the bottoms of the upper lines (38.06 and 73.06); inner radius 8.
  const auto groups = computeLines({line(0, 0, 200), line(1, 0, 120), line(2, 0, 60)});
  ASSERT_EQ(groups.size(), 1u);
  const QPainterPath path = backgroundPath(groups[0]);
  // Only the first line is taller by the padding, so the second joint lies exactly 35 below this
  // one.
  const double joint = 35 + 35 * 0.175 / 2;
  const struct {
    QPointF at;
    bool inside;
    const char* what;
  } cases[] = {
      {{100, 20}, true, "first line"},
      {{60, 55}, true, "second line"},
      {{30, 90}, true, "third line"},
      {{136, 55}, false, "right of the second line"},
      {{76, 90}, false, "right of the third line"},
      {{132, joint + 1}, true, "in the concave corner under the first line"},
      {{136, joint + 5}, false, "past the concave corner"},
      {{72, joint + 35 + 1}, true, "in the concave corner under the second line"},
      {{-10.5, 15}, true, "straight left side, top line"},
      {{-10.5, 55}, true, "straight left side, middle line"},
      {{-10.5, 94}, true, "straight left side, bottom line"},
      {{-11.5, 55}, false, "left of the left side"},
  };
  // At the first joint the concave arc is centred at (139, 46.06). The point (132, 39.06) is 9.9
  // away, beyond the radius of 8, and so is filled; (136, 43.06) is 4.2 away and stays open.
  for (const auto& c : cases) EXPECT_EQ(path.contains(c.at), c.inside) << c.what;
}

TEST(RoundedText, LayoutScalesWithTheFontSizeAndAlignsLines) {
  const RoundedTextLayout small("Hello\nWorld wide", 24, TextAlign::center);
  const RoundedTextLayout big("Hello\nWorld wide", 48, TextAlign::center);
  ASSERT_EQ(small.lines().size(), 2u);
  EXPECT_NEAR(big.size().width(), 2 * small.size().width(), 1e-6);
  EXPECT_NEAR(big.size().height(), 2 * small.size().height(), 1e-6);
  const LineMetrics& a = small.lines()[0];
  const LineMetrics& b = small.lines()[1];
  EXPECT_LT(a.width, b.width);
  EXPECT_NEAR(a.left, (b.width - a.width) / 2, 1e-6);  // centred within the widest line
  EXPECT_NEAR(preferredLineHeight(24), a.height, 1e-6);
  // An empty line keeps its place with width 0, which is what splits the background into two
  // shapes.
  const RoundedTextLayout gap("a\n\nb", 24, TextAlign::left);
  EXPECT_EQ(gap.lines().size(), 3u);
  EXPECT_EQ(gap.lines()[1].width, 0);
}
