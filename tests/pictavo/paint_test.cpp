/*
 * Checks which positions count as touching a painted shape, and what drawing a shape leaves on an
 * image. The helpers build a black PaintedModel and ask DrawPainting whether a point hits it, with
 * points and stroke width multiplied by the scale. Outlined shapes are hit within half the stroke
 * width of their edge, filled ones inside their area. The answer is also written to the model's
 * hit field, unless the painter is disabled.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "pictavo/model/paint_element.h"

using namespace pictavo;

namespace {

PaintedModel stroke(PaintModeE mode, QList<QPointF> points, double width, bool fill = false) {
  return PaintedModel(0xFF000000, fill, mode, std::move(points), 1, width);
}

// The model is taken by value because hitTest writes to its hit field, so callers can pass
// constants and reuse them.
bool hits(PaintedModel m, QPointF p, double scale = 1) { return DrawPainting(m, scale).hitTest(p); }

}  // namespace

TEST(PaintHitTest, UnfilledRectangleIsHitOnItsOutlineOnly) {
  // 100 × 50 from (0, 0), stroke 10: the outline band reaches 5 to each side.
  for (const auto& points : {QList<QPointF>{{0, 0}, {100, 50}}, QList<QPointF>{{100, 50}, {0, 0}}}) {
    // Both point orders must behave alike, as a drag may start at either corner.
    const PaintedModel r = stroke(PaintModeE::rect, points, 10);
    EXPECT_TRUE(hits(r, {-4.9, 25}));
    EXPECT_TRUE(hits(r, {4.9, 25}));
    EXPECT_FALSE(hits(r, {-5.1, 25}));
    EXPECT_FALSE(hits(r, {50, 50 + 5.1}));
    EXPECT_TRUE(hits(r, {50, 50 + 4.9}));
    EXPECT_FALSE(hits(r, {50, 25}));
  }
  // Filled rectangles include their left and top edges but not the right and bottom ones, and the
  // stroke band adds nothing outside.
  const PaintedModel filled = stroke(PaintModeE::rect, {{0, 0}, {100, 50}}, 10, true);
  EXPECT_TRUE(hits(filled, {50, 25}));
  EXPECT_TRUE(hits(filled, {0, 0}));
  EXPECT_FALSE(hits(filled, {100, 25}));
  EXPECT_FALSE(hits(filled, {50, 50}));
}

TEST(PaintHitTest, ThinFreeHandStrokeIsHitAlongItsWholeLength) {
  // A zig-zag of long segments, 2 wide: every point on it is a hit, half a segment beside it is not.
  const QList<QPointF> pts = {{0, 0}, {200, 0}, {200, 150}, {0, 300}};
  const PaintedModel s = stroke(PaintModeE::freeStyle, pts, 2);
  for (int i = 0; i + 1 < pts.size(); ++i) {
    const QPointF a = pts[i], b = pts[i + 1];
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    // A unit normal to the segment, so the factors on n below are distances in pixels. The half
    // width is 1, which makes 0.9 just inside.
    const QPointF n(-d.y() / len, d.x() / len);
    // The bound is slightly above 1 because adding 0.05 twenty times may overshoot, which would
    // skip the segment's end.
    for (double k = 0; k <= 1.0001; k += 0.05) {
      EXPECT_TRUE(hits(s, a + d * k + n * 0.9)) << i << " " << k;
      // Away from the joints, half a segment beside the line is off it.
      if (k > 0.2 && k < 0.8) EXPECT_FALSE(hits(s, a + d * k + n * (len / 2))) << i << " " << k;
    }
  }
  // The distance from the corner is sqrt(0.7² + 0.7²) = 0.99, just within the radius of 1.
  EXPECT_TRUE(hits(s, {200.7, -0.7}));  // round at the joint
  EXPECT_TRUE(hits(s, {200, 150}, 1));
  EXPECT_TRUE(hits(s, {400, 0}, 2));  // points and width scale together
  EXPECT_FALSE(hits(stroke(PaintModeE::freeStyle, {{5, 5}}, 10), {5, 5}));
}

TEST(PaintHitTest, LinesHaveSquareEndsAndZeroLengthIsNoHit) {
  const PaintedModel line = stroke(PaintModeE::line, {{0, 0}, {100, 0}}, 10);
  EXPECT_TRUE(hits(line, {50, 4.9}));
  EXPECT_FALSE(hits(line, {50, 5.1}));
  // One past the end is a miss although the half width is 5, so the stroke does not extend beyond
  // its end points.
  EXPECT_FALSE(hits(line, {101, 0}));
  EXPECT_FALSE(hits(line, {-1, 0}));
  for (PaintModeE mode : {PaintModeE::line, PaintModeE::arrow, PaintModeE::dashLine})
    EXPECT_FALSE(hits(stroke(mode, {{7, 7}, {7, 7}}, 10), {7, 7}));
}

TEST(PaintHitTest, EllipseOutlineAndFill) {
  const PaintedModel ring = stroke(PaintModeE::circle, {{0, 0}, {100, 60}}, 10);
  // The leftmost point of the ellipse is at x = 0, so the band runs from -5 to 5 there.
  EXPECT_TRUE(hits(ring, {-4, 30}));
  EXPECT_FALSE(hits(ring, {-6, 30}));
  EXPECT_FALSE(hits(ring, {50, 30}));
  EXPECT_TRUE(hits(stroke(PaintModeE::circle, {{0, 0}, {100, 60}}, 10, true), {50, 30}));
}

TEST(PaintHitTest, DisabledOrSelectedPaintersClaimEveryPosition) {
  PaintedModel m = stroke(PaintModeE::line, {{0, 0}, {10, 0}}, 2);
  // The checks below build on one another: a disabled painter claims the position but leaves hit
  // false, a selected one sets it to true, and an ordinary miss sets it back to false.
  m.hit = false;
  EXPECT_TRUE(DrawPainting(m, 1, false).hitTest({500, 500}));
  EXPECT_FALSE(m.hit);  // untouched
  EXPECT_TRUE(DrawPainting(m, 1, true, true).hitTest({500, 500}));
  EXPECT_TRUE(m.hit);
  EXPECT_FALSE(DrawPainting(m, 1).hitTest({500, 500}));
  EXPECT_FALSE(m.hit);
}

TEST(PaintElement, DrawsShapesAndRefusesToolModes) {
  QImage img(120, 60, QImage::Format_ARGB32_Premultiplied);
  img.fill(0);
  QPainter p(&img);
  PaintElement::drawElement(p, stroke(PaintModeE::dashLine, {{0, 30}, {100, 30}}, 5), 1);
  for (PaintModeE mode : {PaintModeE::eraser, PaintModeE::moveAndZoom}) {
    try {
      PaintElement::drawElement(p, stroke(mode, {{0, 0}, {1, 1}}, 1), 1);
      FAIL();
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), toString(mode) + " is not a valid PaintModeE");
    }
  }
  // Painting has to end before the pixels are read back.
  p.end();
  // Dashes of 10 with gaps of 10: five dashes, the last ending at 90.
  const auto on = [&](int x) { return qAlpha(img.pixel(x, 30)) > 128; };
  // Samples are taken in the middle of each dash and gap, away from softened edges.
  for (int start : {0, 20, 40, 60, 80}) {
    EXPECT_TRUE(on(start + 5)) << start;
    EXPECT_FALSE(on(start + 15)) << start;
  }
  EXPECT_FALSE(on(95));
}
