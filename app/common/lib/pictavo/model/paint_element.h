#pragma once

// Drawing one stroke and answering whether a position lies on it. Points are stored unscaled;
// `scale` multiplies every point and the stroke width.

#include <QPainter>
#include <QPointF>

#include "pictavo/model/layer.h"

namespace pictavo {

struct PaintElement {
  // Throws std::invalid_argument "PaintModeE.eraser is not a valid PaintModeE" for the two modes
  // no stroke carries.
  static void drawElement(QPainter& painter, const PaintedModel& item, double scale);
};

// One stroke for the page and the renderer: paints it and hit-tests its area. Holds the stroke by
// reference (the hit test sets its `hit` flag); keep the stroke alive while the painter is used.
class DrawPainting {
 public:
  DrawPainting(PaintedModel& item, double scale, bool hitDetectionEnabled = true, bool isSelected = false)
      : item_(&item), scale_(scale), hitDetection_(hitDetectionEnabled), selected_(isSelected) {}

  void paint(QPainter& painter) const { PaintElement::drawElement(painter, *item_, scale_); }
  bool shouldRepaint(const DrawPainting& old) const { return old.item_ != item_; }
  // With hit testing off every position is a hit and `hit` keeps its value; when selected every
  // position is a hit. Otherwise the stroke's own geometry decides and `hit` takes the answer.
  bool hitTest(QPointF position);

 private:
  PaintedModel* item_;
  double scale_;
  bool hitDetection_;
  bool selected_;
};

// The geometry under the hit test, for the paint tool's eraser as well.
namespace paint_geometry {
// Within half-width t of the segment a–b, square ends at a and b (lines, arrows, dashed lines).
bool inBand(QPointF a, QPointF b, double t, QPointF p);
// Within half-width t of the segment a–b, round ends (free-hand strokes).
bool inCapsule(QPointF a, QPointF b, double t, QPointF p);
}  // namespace paint_geometry

}  // namespace pictavo
