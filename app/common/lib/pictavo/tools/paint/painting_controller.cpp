/*
 * Keeps the settings of the next stroke, collects the points of a gesture and records each
 * finished stroke as a step of an undo history. Each step is a full list of shared stroke
 * pointers, and historyPosition_ says how many steps count at present, so undo and redo only move
 * that number. Gestures run onScaleStart, onScaleUpdate, onScaleEnd, and the last passes the
 * stroke to addPaintInfo. On export, the strokes of the current step become painting layers placed
 * relative to the body's centre.
 */
#include "pictavo/tools/paint/painting_controller.h"

#include <QRectF>
#include <algorithm>

#include "pictavo/model/paint_element.h"

namespace pictavo {

// Stop 0 gives 2, stop 4 gives 2 + 38 * 4 / 19 = 10, and stop 19 gives 40.
double strokeWidthAtStop(int i) {
  return kStrokeWidthMin + (kStrokeWidthMax - kStrokeWidthMin) * double(i) / kStrokeWidthDivisions;
}

double opacityAtStop(int i) { return double(i) / kOpacityDivisions; }

PaintingController::PaintingController(const PaintingEditorTheme& theme, PaintModeE initialMode)
    : strokeWidth_(theme.initialStrokeWidth),
      color_(theme.initialColor),
      mode_(initialMode),
      opacity_(theme.initialOpacity) {}

void PaintingController::setMode(PaintModeE mode) {
  mode_ = mode;
  notify();
}
void PaintingController::setColor(QRgb color) {
  color_ = color;
  notify();
}
void PaintingController::setStrokeWidth(double width) {
  strokeWidth_ = width;
  notify();
}
void PaintingController::setOpacity(double opacity) {
  opacity_ = opacity;
  notify();
}
void PaintingController::setFill(bool fill) {
  fill_ = fill;
  notify();
}
void PaintingController::setStart(QPointF p) {
  start_ = p;
  notify();
}
void PaintingController::setEnd(QPointF p) {
  end_ = p;
  notify();
}
void PaintingController::addOffsets(QPointF p) {
  points_.append(p);
  notify();
}
void PaintingController::setInProgress(bool v) {
  inProgress_ = v;
  notify();
}
void PaintingController::reset() {
  start_.reset();
  end_.reset();
  points_.clear();
  notify();
}

PaintedModel PaintingController::paintedModel() const {
  QList<QPointF> offsets;
  // Free-hand strokes need the whole trail; the other modes are described by start and end alone,
  // so they hold fewer than two offsets until both are set.
  if (mode_ == PaintModeE::freeStyle) {
    offsets = points_;
  } else {
    if (start_) offsets.append(*start_);
    if (end_) offsets.append(*end_);
  }
  return PaintedModel(color_, fill_, mode_, offsets, opacity_, strokeWidth_);
}

// ---- history --------------------------------------------------------------------------------------------

const StrokeList& PaintingController::activePaintings() const {
  // Position n shows history_[n - 1]. Position 0 is the blank canvas before the first step, and
  // the static list lets the method return a reference there too.
  static const StrokeList kEmpty;
  if (historyPosition_ > 0 && historyPosition_ <= int(history_.size())) return history_[historyPosition_ - 1];
  return kEmpty;
}

// Drops the steps that redo could still reach. With three steps and two undos the position is 1,
// so steps 2 and 3 go and the next stroke becomes the new step 2.
void PaintingController::cleanForwardChanges() {
  if (!history_.empty())
    while (historyPosition_ < int(history_.size())) history_.pop_back();
  historyPosition_ = int(history_.size());
}

void PaintingController::addPaintInfo(PaintedModel stroke) {
  cleanForwardChanges();
  // The list is copied because earlier steps must stay as they are for undo; only the pointers are
  // copied, not the strokes.
  StrokeList next = activePaintings();
  next.push_back(std::make_shared<PaintedModel>(std::move(stroke)));
  history_.push_back(std::move(next));
  ++historyPosition_;
  ++historyVersion_;
  notify();
}

void PaintingController::removeLayers(const QStringList& ids) {
  cleanForwardChanges();
  StrokeList next = activePaintings();
  history_.push_back(next);
  ++historyPosition_;
  // Erases from the new step's list alone, so the step before still holds the strokes and undo
  // brings them back.
  std::erase_if(history_.back(), [&](const StrokePtr& s) { return ids.contains(s->id); });
  ++historyVersion_;
  notify();
}

void PaintingController::undo() {
  if (historyPosition_ > 0) {
    --historyPosition_;
    ++historyVersion_;
    notify();
  }
}

void PaintingController::redo() {
  if (historyPosition_ < int(history_.size())) {
    ++historyPosition_;
    ++historyVersion_;
    notify();
  }
}

// ---- gestures ---------------------------------------------------------------------------------------------

QStringList PaintingController::hitStrokes(QPointF position) {
  // Nothing is removed here: the ids travel back through onScaleUpdate to the caller, which passes
  // them to removeLayers.
  QStringList ids;
  for (const StrokePtr& s : activePaintings()) {
    DrawPainting painter(*s, 1, true, false);
    if (painter.hitTest(position)) ids << s->id;
  }
  return ids;
}

void PaintingController::onScaleStart(QPointF position) {
  if (mode_ == PaintModeE::moveAndZoom || mode_ == PaintModeE::eraser) return;
  start_ = position;
  points_.append(position);
  notify();
}

QStringList PaintingController::onScaleUpdate(QPointF position) {
  if (mode_ == PaintModeE::moveAndZoom) return {};
  if (mode_ == PaintModeE::eraser) return hitStrokes(position);
  inProgress_ = true;
  if (!start_) start_ = position;
  if (mode_ == PaintModeE::freeStyle) points_.append(position);
  end_ = position;
  notify();
  return {};
}

bool PaintingController::onScaleEnd() {
  if (mode_ == PaintModeE::moveAndZoom || mode_ == PaintModeE::eraser) return false;
  inProgress_ = false;
  bool recorded = false;
  // In a gesture end_ is first set by onScaleUpdate, so a press released without a move records no
  // stroke.
  if (start_ && end_) {
    const QList<QPointF> offsets = mode_ == PaintModeE::freeStyle ? points_ : QList<QPointF>{*start_, *end_};
    addPaintInfo(PaintedModel(color_, fill_, mode_, offsets, opacity_, strokeWidth_));
    recorded = true;
  }
  reset();
  return recorded;
}

// ---- export ----------------------------------------------------------------------------------------------

Layer exportStroke(const PaintedModel& stroke, QSizeF body) {
  const QList<QPointF>& points = stroke.offsets;
  QRectF box;
  if (!points.isEmpty()) {
    double l = points[0].x(), t = points[0].y(), r = l, b = t;
    for (const QPointF& p : points) {
      l = std::min(l, p.x());
      t = std::min(t, p.y());
      r = std::max(r, p.x());
      b = std::max(b, p.y());
    }
    box = QRectF(QPointF(l, t), QPointF(r, b));
  }
  const bool shape = stroke.mode == PaintModeE::rect || stroke.mode == PaintModeE::circle;
  // Outlines spill half a line width over their points on each side, so the box gets one full
  // width more; a filled rectangle or circle gets none.
  const double allowance = shape && stroke.fill ? 0 : stroke.strokeWidth;
  QList<QPointF> moved;
  moved.reserve(points.size());
  for (const QPointF& p : points) moved.append(p - box.topLeft() + QPointF(allowance / 2, allowance / 2));
  const QPointF offset = box.center() - QPointF(body.width() / 2, body.height() / 2);
  const QSizeF size = box.size() + QSizeF(allowance, allowance);
  // Keeps each side at least one stroke width, which matters for a filled shape dragged flat, as
  // it has no allowance.
  const QSizeF rawSize(std::max(size.width(), stroke.strokeWidth), std::max(size.height(), stroke.strokeWidth));

  PaintedModel item = stroke.copy();
  item.offsets = moved;
  // The export works on a copy, so clearing the eraser's flag leaves the stroke in the history
  // alone.
  item.hit = false;
  LayerInit init;
  init.offset = offset;
  return Layer::painting(PaintingLayerData{item, rawSize, stroke.opacity}, init);
}

LayerList PaintingController::exportPaintedItems(QSizeF editorBodySize) const {
  LayerList out;
  for (const StrokePtr& s : activePaintings()) out.push_back(exportStroke(*s, editorBodySize));
  return out;
}

}  // namespace pictavo
