/*
 * Drives the painting controller through whole drags and checks its history, eraser and export,
 * then renders strokes to measure their opacity. A drag calls onScaleStart, onScaleUpdate and
 * onScaleEnd in that order, and only the last records a stroke. For the eraser the controller
 * merely reports the ids it hit, and the caller must pass them to removeLayers(), which is a
 * history step of its own. Exported layers hold points relative to their own box and an offset
 * from the canvas centre.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "pictavo/render/layer_painter.h"
#include "pictavo/tools/paint/painting_canvas.h"
#include "pictavo/tools/paint/painting_controller.h"

using namespace pictavo;

namespace {

// Colour and opacity are fixed here; the 0.8 is what the export test expects to find on each
// layer.
PaintedModel stroke(PaintModeE mode, QList<QPointF> points, double width = 10, bool fill = false) {
  return PaintedModel(0xFFFF0000, fill, mode, std::move(points), 0.8, width);
}

// A drag of the canvas: press, moves, release.
bool drag(PaintingController& c, std::initializer_list<QPointF> path, QStringList* erased = nullptr) {
  // The path needs at least one point, as the first is read unconditionally. One point alone is a
  // press and release without movement.
  auto it = path.begin();
  c.onScaleStart(*it);
  for (++it; it != path.end(); ++it) {
    const QStringList ids = c.onScaleUpdate(*it);
    if (!ids.isEmpty()) {
      if (erased) *erased += ids;
      // Removal happens before the next move, so later points of the same drag are tested against
      // what is left on the canvas.
      c.removeLayers(ids);
    }
  }
  // True only when a stroke was recorded. An eraser drag gives false even when it removed
  // something.
  return c.onScaleEnd();
}

QStringList ids(const StrokeList& list) {
  QStringList out;
  for (const StrokePtr& s : list) out << s->id;
  return out;
}

}  // namespace

TEST(PaintExport, EachStrokeBecomesALayerInItsOwnBox) {
  struct Case {
    const char* what;
    PaintedModel stroke;
    QSizeF rawSize;
    QPointF offset;
    QList<QPointF> points;
  };
  // For the first row the width of 10 pads the line by 5 on each side: 95 to 305 by 195 to 205 is
  // 210 × 10. Its centre (200, 200) less the canvas centre (500, 400) gives (-300, -200). A filled
  // shape gets no padding, but a side shorter than the stroke width grows to it, as with the
  // ellipse's 4 raised to 20.
  const Case cases[] = {
      {"line of width 10", stroke(PaintModeE::line, {{100, 200}, {300, 200}}), {210, 10}, {-300, -200}, {{5, 5}, {205, 5}}},
      {"filled rectangle", stroke(PaintModeE::rect, {{10, 10}, {60, 40}}, 10, true), {50, 30}, {-465, -375},
       {{0, 0}, {50, 30}}},
      {"unfilled rectangle", stroke(PaintModeE::rect, {{10, 10}, {60, 40}}), {60, 40}, {-465, -375}, {{5, 5}, {55, 35}}},
      {"rectangle drawn backwards", stroke(PaintModeE::rect, {{60, 40}, {10, 10}}), {60, 40}, {-465, -375},
       {{55, 35}, {5, 5}}},
      {"filled ellipse narrower than its width", stroke(PaintModeE::circle, {{500, 400}, {504, 430}}, 20, true),
       {20, 30}, {2, 15}, {{0, 0}, {4, 30}}},
      {"free hand", stroke(PaintModeE::freeStyle, {{10, 20}, {30, 10}, {20, 40}}, 4), {24, 34}, {-480, -375},
       {{2, 12}, {22, 2}, {12, 32}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Layer layer = exportStroke(c.stroke, QSizeF(1000, 800));
    const PaintingLayerData* d = layer.paintingData();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->rawSize, c.rawSize);
    EXPECT_EQ(layer.offset, c.offset);
    EXPECT_EQ(d->item.offsets, c.points);
    // The layer's item gets a fresh id, so it can't be confused with the stroke on the canvas.
    EXPECT_NE(d->item.id, c.stroke.id);
    EXPECT_FALSE(d->item.hit);
    EXPECT_EQ(d->item.mode, c.stroke.mode);
    EXPECT_EQ(d->item.fill, c.stroke.fill);
    EXPECT_DOUBLE_EQ(d->opacity, 0.8);
    EXPECT_EQ(layer.scale, 1);
    EXPECT_EQ(layer.rotation, 0);
  }
}

TEST(PaintHistory, StrokesUndoRedoAndDiscardedForwardSteps) {
  PaintingController c;
  // A press and release without movement records nothing.
  EXPECT_FALSE(drag(c, {{10, 10}}));
  EXPECT_TRUE(c.history().empty());
  EXPECT_EQ(c.historyPosition(), 0);

  c.setMode(PaintModeE::line);
  ASSERT_TRUE(drag(c, {{10, 10}, {50, 10}, {90, 10}}));
  ASSERT_EQ(c.history().size(), 1u);
  EXPECT_EQ(c.historyPosition(), 1);
  // Kept as a pointer so that redo can be shown to bring back the same object and not a copy.
  const StrokePtr s1 = c.activePaintings().at(0);
  EXPECT_EQ(s1->offsets, (QList<QPointF>{{10, 10}, {90, 10}}));  // a line keeps its ends only
  EXPECT_TRUE(c.points().isEmpty());
  EXPECT_FALSE(c.start());

  c.undo();
  EXPECT_EQ(c.historyPosition(), 0);
  EXPECT_TRUE(c.activePaintings().empty());
  EXPECT_FALSE(c.canUndo());
  EXPECT_TRUE(c.canRedo());
  c.redo();
  EXPECT_EQ(c.activePaintings().at(0), s1);
  c.redo();  // nothing to redo
  EXPECT_EQ(c.historyPosition(), 1);

  // A free-hand stroke keeps every point; the settings of the moment go with it.
  c.setMode(PaintModeE::freeStyle);
  c.setColor(0xFF00FF00);
  // Stops are 2 apart starting at 2, so stop 2 is 2 + 2 × 2 = 6.
  c.setStrokeWidth(strokeWidthAtStop(2));
  c.setOpacity(opacityAtStop(40));
  ASSERT_TRUE(drag(c, {{0, 0}, {1, 1}, {2, 3}}));
  const StrokePtr s2 = c.activePaintings().at(1);
  EXPECT_EQ(s2->offsets.size(), 3);
  EXPECT_EQ(s2->color, 0xFF00FF00u);
  EXPECT_DOUBLE_EQ(s2->strokeWidth, 6);
  EXPECT_DOUBLE_EQ(s2->opacity, 0.4);

  // A new stroke after an undo drops the step that could have been redone.
  c.undo();
  c.setMode(PaintModeE::rect);
  ASSERT_TRUE(drag(c, {{5, 5}, {20, 20}}));
  // The undo left only s1 active. Recording the rectangle cuts off s2 and appends, so the history
  // has two steps and not three.
  EXPECT_EQ(c.history().size(), 2u);
  EXPECT_EQ(ids(c.activePaintings()), (QStringList{s1->id, c.activePaintings().at(1)->id}));
  EXPECT_NE(c.activePaintings().at(1), s2);
  EXPECT_FALSE(c.canRedo());
}

TEST(PaintHistory, SliderStopsAreEvenSteps) {
  EXPECT_DOUBLE_EQ(strokeWidthAtStop(0), 2);
  EXPECT_DOUBLE_EQ(strokeWidthAtStop(4), 10);  // the default width lies on the grid
  // 19 divisions of 2 above the minimum: 2 + 19 × 2 = 40.
  EXPECT_DOUBLE_EQ(strokeWidthAtStop(kStrokeWidthDivisions), 40);
  EXPECT_DOUBLE_EQ(opacityAtStop(1), 0.01);
  EXPECT_DOUBLE_EQ(opacityAtStop(kOpacityDivisions), 1);
}

TEST(PaintEraser, RemovesOnlyWhatLiesUnderItAfterAnUndo) {
  PaintingController c;
  c.setMode(PaintModeE::line);
  ASSERT_TRUE(drag(c, {{0, 100}, {200, 100}}));  // A, across the middle
  ASSERT_TRUE(drag(c, {{100, 0}, {100, 50}}));   // B, above it
  const QString a = c.activePaintings().at(0)->id, b = c.activePaintings().at(1)->id;

  c.setMode(PaintModeE::eraser);
  QStringList erased;
  // Only the middle point is near A, one unit below its centre line; the points at y 140 are 40
  // away. B ends at y 50 and is not touched.
  EXPECT_FALSE(drag(c, {{20, 140}, {20, 101}, {20, 140}}, &erased));
  EXPECT_EQ(erased, QStringList{a});
  EXPECT_EQ(ids(c.activePaintings()), QStringList{b});
  // Two strokes and one removal make three steps.
  EXPECT_EQ(c.historyPosition(), 3);

  // Undo brings A back as it was; a drag over B alone must leave A on the canvas.
  c.undo();
  EXPECT_EQ(ids(c.activePaintings()), (QStringList{a, b}));
  erased.clear();
  // Runs along y 30, crossing B at x 100 while staying 70 above A.
  drag(c, {{150, 30}, {100, 30}, {60, 30}}, &erased);
  EXPECT_EQ(erased, QStringList{b});
  EXPECT_EQ(ids(c.activePaintings()), QStringList{a});

  // Erasing everything leaves an empty canvas at a position above 0; each step undoes alone.
  drag(c, {{100, 90}, {100, 100}});
  EXPECT_TRUE(c.activePaintings().empty());
  // The undo went back to 2, then the two removals led to 3 and 4. Position 0 would mean nothing
  // was done, which differs from a canvas that was emptied.
  EXPECT_GT(c.historyPosition(), 0);
  c.undo();
  EXPECT_EQ(ids(c.activePaintings()), QStringList{a});
  c.undo();
  EXPECT_EQ(ids(c.activePaintings()), (QStringList{a, b}));
}

TEST(PaintExport, DoneExportsTheCanvasOldestFirst) {
  PaintingController c;
  c.setMode(PaintModeE::arrow);
  drag(c, {{10, 10}, {30, 10}});
  c.setMode(PaintModeE::dashLine);
  drag(c, {{10, 50}, {90, 50}});
  const LayerList layers = c.exportPaintedItems(QSizeF(100, 100));
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].paintingData()->item.mode, PaintModeE::arrow);
  EXPECT_EQ(layers[1].paintingData()->item.mode, PaintModeE::dashLine);
  // The line spans 80 and the width of 10 adds 5 at each end, giving 90 × 10.
  EXPECT_EQ(layers[1].paintingData()->rawSize, QSizeF(90, 10));
  c.undo();
  c.undo();
  // Export looks at the active strokes, so steps that could still be redone are left out.
  EXPECT_TRUE(c.exportPaintedItems(QSizeF(100, 100)).empty());
}

TEST(PaintTranslucency, AStrokeAtHalfOpacityIsEvenlyHalfCovered) {
  // Where the pieces of one stroke meet (a free-hand stroke's joints, an arrow's head on its line)
  // the stroke is still one coat: nowhere more than its opacity.
  QList<QPointF> zigzag;
  // 21 points with sharp turns at x 10 to 190, so neighbouring segments overlap at each joint.
  for (int i = 0; i <= 20; ++i) zigzag << QPointF(10 + i * 9, i % 2 ? 20 : 60);
  const struct {
    const char* what;
    PaintedModel stroke;
  } strokes[] = {
      {"free hand", PaintedModel(0xFF000000, false, PaintModeE::freeStyle, zigzag, 0.5, 12)},
      {"arrow", PaintedModel(0xFF000000, false, PaintModeE::arrow, {{20, 40}, {180, 40}}, 0.5, 12)},
  };
  const struct {
    const char* where;
    std::function<void(QPainter&, const PaintedModel&)> draw;
  } owners[] = {
      {"paint canvas", [](QPainter& p, const PaintedModel& s) { paintStroke(p, s, QRectF(0, 0, 200, 80)); }},
      {"painting layer",
       [](QPainter& p, const PaintedModel& s) {
         // The opacity is present both in the stroke and in the layer data, but must take effect
         // once; applied twice, it would give an alpha near 64.
         paintLayerContent(p, Layer::painting(PaintingLayerData{s, QSizeF(200, 80), s.opacity}));
       }},
  };
  for (const auto& o : owners) {
    for (const auto& s : strokes) {
      // Starting from transparent makes the alpha of each pixel the coverage of the stroke alone.
      QImage img(200, 80, QImage::Format_ARGB32_Premultiplied);
      img.fill(Qt::transparent);
      QPainter p(&img);
      o.draw(p, s.stroke);
      p.end();
      int most = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) most = std::max(most, qAlpha(img.pixel(x, y)));
      // Half of 255 is about 128. Two overlapping coats would reach 0.75, about 191, so the
      // highest alpha exposes an overlap anywhere.
      EXPECT_NEAR(most, 128, 2) << o.where << ", " << s.what;
    }
  }
}
