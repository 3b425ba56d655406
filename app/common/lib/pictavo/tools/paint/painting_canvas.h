#pragma once

// The paint tool's drawing surface over the picture: the strokes of the current step (kept drawn in
// one picture, redrawn only when the step changes), the stroke being drawn on top, and the pointer
// turned into strokes, or in eraser mode into erased strokes. While a stroke is drawn only the part
// of the surface it changes is repainted.

#include <QPixmap>
#include <QRectF>
#include <QWidget>
#include <functional>

#include "pictavo/tools/paint/painting_controller.h"

namespace pictavo {

class PaintingCanvas : public QWidget {
 public:
  PaintingCanvas(PaintingController& controller, std::function<void()> onStrokeDone,
                 std::function<void(const QStringList& ids)> onErase, QWidget* parent = nullptr);

  // The mode changed (its cursor) or the strokes of the step did.
  void rebuild();
  // The strokes of the step drawn into the cache (for tests: made anew only when the step changes).
  int cacheBuilds() const { return cacheBuilds_; }

  // The gesture, in the canvas's coordinates (the mouse calls these).
  void pointerDown(QPointF position);
  void pointerMove(QPointF position);
  void pointerUp();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Where the stroke being drawn lies now (its whole area, widened by its line).
  QRectF liveBounds() const;
  void updateCursor();

  PaintingController& ctrl_;
  std::function<void()> onStrokeDone_;
  std::function<void(const QStringList&)> onErase_;
  QPixmap strokes_;
  quint64 cachedVersion_ = ~quint64(0);
  QSize cachedSize_;
  qreal cachedDpr_ = 0;
  int cacheBuilds_ = 0;
  QRectF lastLive_;
  bool pressed_ = false;
};

// Draws one stroke at scale 1 at its opacity; only the parts of a free-hand stroke that reach `clip`.
void paintStroke(QPainter& painter, const PaintedModel& stroke, const QRectF& clip);

}  // namespace pictavo
