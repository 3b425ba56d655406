#pragma once

// The paint tool's state apart from its widgets: the settings of the next stroke, the stroke being
// drawn, the tool's own undo history of stroke lists, the eraser, and the export of the strokes as
// painting layers. Every setter tells the listeners.

#include <QList>
#include <QPointF>
#include <QRgb>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "pictavo/model/configs.h"
#include "pictavo/model/layer.h"
#include "reactive/signal.h"

namespace pictavo {

// Strokes are shared between history steps: a step holds the same stroke objects as the one before,
// so a stroke's hit flag is one flag whichever step shows it.
using StrokePtr = std::shared_ptr<PaintedModel>;
using StrokeList = std::vector<StrokePtr>;

// The line-width slider: 2 to 40 in 19 steps of 2; the opacity slider: 0 to 1 in 100 steps.
inline constexpr double kStrokeWidthMin = 2;
inline constexpr double kStrokeWidthMax = 40;
inline constexpr int kStrokeWidthDivisions = 19;
inline constexpr int kOpacityDivisions = 100;
double strokeWidthAtStop(int i);
double opacityAtStop(int i);

class PaintingController {
 public:
  explicit PaintingController(const PaintingEditorTheme& theme = {}, PaintModeE initialMode = PaintModeE::freeStyle);

  // ---- settings of the next stroke ---------------------------------------------------------------
  PaintModeE mode() const { return mode_; }
  QRgb color() const { return color_; }
  double strokeWidth() const { return strokeWidth_; }
  double scaledStrokeWidth() const { return strokeWidth_; }
  double opacity() const { return opacity_; }
  bool fill() const { return fill_; }
  void setMode(PaintModeE mode);
  void setColor(QRgb color);
  void setStrokeWidth(double width);
  void setOpacity(double opacity);
  void setFill(bool fill);

  // ---- the stroke being drawn -----------------------------------------------------------------------
  const QList<QPointF>& points() const { return points_; }
  std::optional<QPointF> start() const { return start_; }
  std::optional<QPointF> end() const { return end_; }
  bool inProgress() const { return inProgress_; }
  void setStart(QPointF p);
  void setEnd(QPointF p);
  void addOffsets(QPointF p);
  void setInProgress(bool v);
  // Clears start, end and points.
  void reset();
  // The stroke being drawn with the current settings.
  PaintedModel paintedModel() const;

  // ---- history ----------------------------------------------------------------------------------------
  const std::vector<StrokeList>& history() const { return history_; }
  int historyPosition() const { return historyPosition_; }
  // The strokes on the canvas: the list of the current step (empty at position 0).
  const StrokeList& activePaintings() const;
  bool canUndo() const { return historyPosition_ > 0; }
  bool canRedo() const { return historyPosition_ < int(history_.size()); }
  // A new step: the strokes on the canvas followed by `stroke` (later steps are dropped).
  void addPaintInfo(PaintedModel stroke);
  // A new step without the strokes whose ids are given (one step however many).
  void removeLayers(const QStringList& ids);
  void undo();
  void redo();
  // Grows with every change of the strokes on the canvas (a step added, undone or redone).
  quint64 historyVersion() const { return historyVersion_; }

  // ---- gestures -----------------------------------------------------------------------------------------
  // The canvas's scale gesture in its own coordinates (those of the editor body).
  void onScaleStart(QPointF position);
  // Returns the ids the eraser removed (none in the drawing modes).
  QStringList onScaleUpdate(QPointF position);
  // True when a stroke was recorded.
  bool onScaleEnd();
  // The eraser at `position`: every stroke on the canvas is hit-tested anew, so its flag says
  // whether it lies under this position and never an earlier one; returns the ids of those hit.
  QStringList hitStrokes(QPointF position);

  // ---- done ---------------------------------------------------------------------------------------------
  // One painting layer per stroke on the canvas, oldest first, each in its own box: the points moved
  // into the box, the offset the box's centre from the centre of the body.
  LayerList exportPaintedItems(QSizeF editorBodySize) const;

  // Told after every change of a setting, the stroke being drawn or the history.
  Signal<>& changed() { return changed_; }

 private:
  void cleanForwardChanges();
  void notify() { changed_.fire(); }

  double strokeWidth_;
  QRgb color_;
  PaintModeE mode_;
  bool fill_ = false;
  double opacity_;
  QList<QPointF> points_;
  std::optional<QPointF> start_, end_;
  bool inProgress_ = false;
  std::vector<StrokeList> history_;
  int historyPosition_ = 0;
  quint64 historyVersion_ = 0;
  Signal<> changed_;
};

// One stroke as a layer of its own (the export's steps for one stroke).
Layer exportStroke(const PaintedModel& stroke, QSizeF editorBodySize);

}  // namespace pictavo
