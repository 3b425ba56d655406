#pragma once

// The crop and rotate tool without its widgets: the crop rectangle in the coordinates of the laid-out
// picture box, the pan and the two zooms, the quarter turns and mirrors, the gestures on the frame,
// the commands of the bars and keys, and the tool's own undo history of transforms. The page feeds it
// layout sizes and pointer positions and paints what it holds; every animation runs on the scheduler.
//
// Coordinates. The picture box is W × H (`imageBoxSize`), its centre c. A box point p lies on the
// frame painter's plane at (p − c + translate) × userScale + c (the pan applies inside the user zoom),
// and that plane is shown on the body turned by the displayed angle, mirrored and scaled by the
// displayed fit zoom about the body's centre. `cropRect` and `viewRect` are on the painter's plane.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <functional>
#include <optional>
#include <vector>

#include "pictavo/model/layer.h"
#include "pictavo/model/transform_configs.h"
#include "pictavo/model/unique_id.h"
#include "pictavo/tools/crop_rotate/crop_animation.h"
#include "time/scheduler.h"

namespace pictavo {

// The part of the crop frame under a position (the index order is fixed).
enum class CropAreaPart { none, topLeft, topRight, bottomLeft, bottomRight, left, right, top, bottom, inside };
QString toString(CropAreaPart part);  // "CropAreaPart.topLeft"

// The cursors of the working view.
enum class CropCursor {
  basic,
  move,
  resizeDownRight,
  resizeDownLeft,
  resizeUpLeft,
  resizeUpRight,
  resizeRight,
  resizeDown,
  resizeLeft,
  resizeUp
};

// What the state needs of the tool's start parameters.
struct CropRotateSetup {
  QSizeF mainImageSize;  // the picture fitted into the main editor's body
  QSizeF mainBodySize;
  TransformConfigs transformConfigs;  // the current step's
  LayerList layers;                   // the current step's, shown read-only
};

// One update of a scale gesture, positions in the body's coordinates.
struct CropScaleUpdate {
  QPointF focalPoint;
  QPointF focalPointDelta;  // since the last update
  double scale = 1;         // since the start (two pointers)
  int pointerCount = 1;
};

class CropRotateState {
 public:
  static constexpr double kMinScale = 1;
  static constexpr double kMaxScale = 7;
  static constexpr double kCornerArea = 7;      // the band around the frame that catches edges and corners
  static constexpr double kMinCropSide = 81;
  static constexpr double kBodyPadding = 20;    // the working area is the body less this on every side
  static constexpr qint64 kTurnMs = 250;
  static constexpr qint64 kReleaseMs = 400;
  static constexpr qint64 kGridFadeMs = 100;
  static constexpr qint64 kFadeInMs = 350;
  static constexpr qint64 kWheelRestMs = 350;
  static constexpr qint64 kResizeSettleMs = 50;
  static constexpr double kQuarterTurn = -1.5707963267948966;  // counter-clockwise on screen

  explicit CropRotateState(CropRotateSetup setup, Scheduler& scheduler = Scheduler::instance());
  CropRotateState(const CropRotateState&) = delete;
  CropRotateState& operator=(const CropRotateState&) = delete;
  ~CropRotateState();

  // What the page shows. `repaint`: the working view changed (no relayout); `rebuild`: also the
  // bars and the still preview; `cursorChanged`: `cursor()` changed.
  std::function<void()> repaint;
  std::function<void()> rebuild;
  std::function<void()> cursorChanged;

  // ---- layout ------------------------------------------------------------------------------------
  // The body was laid out at `bodySize` (every layout pass). The first pass with a size starts the
  // tool's history; a change re-fits the crop 50 ms after the last one.
  void layoutBody(QSizeF bodySize);
  bool laidOut() const { return laidOut_; }

  // ---- the page's life -----------------------------------------------------------------------------
  // The opening fade has finished: the working view replaces the still preview and the frame fades in.
  void hideFakeHero();
  // Done's first half: finishes what is still moving or waiting to be recorded (a wheel rest, a turn,
  // a release, a double tap, a keyboard step, a gesture end held back by a turn), then returns the
  // transform to hand back and shows the still preview with it. Returns none when done must not run
  // (a gesture is under way, or done already ran).
  std::optional<TransformConfigs> beginDone();
  // Shown before the page goes without a result.
  void showStillPreview();
  bool doneStarted() const { return doneStarted_; }

  // ---- pointer (positions in body coordinates) -----------------------------------------------------------
  void pointerDown();
  void pointerUp();
  void hover(QPointF bodyPos);
  void scaleStart(QPointF bodyFocalPoint, int pointerCount = 1);
  void scaleUpdate(const CropScaleUpdate& update);
  void scaleEnd(int pointerCount = 0);
  void doubleTapDown(QPointF bodyPos);
  void doubleTap();
  // A wheel step; `deltaY` > 0 scrolls down (zooms out), 100 a notch.
  void mouseScroll(QPointF bodyPos, double deltaY);

  // ---- commands ------------------------------------------------------------------------------------
  void rotate();
  void flip();
  void reset(bool skipAddHistory = false);
  void updateAspectRatio(double ratio);
  void keyboardZoom(double step);
  void keyboardPan(QPointF offset);
  void undoAction();
  void redoAction();
  bool canUndo() const { return historyPosition_ > 0; }
  bool canRedo() const { return historyPosition_ < int(history_.size()) - 1; }

  // ---- geometry (exposed for the page and for tests) ------------------------------------------------
  void calcCropRect(std::optional<double> newRatio = std::nullopt, bool onlyViewRect = false);
  void calcFitToScreen(bool animated = true, Curve curve = Curve::decelerate);
  void setOffsetLimits(std::optional<QRectF> rect = std::nullopt);
  void setCropRectBounding();
  CropAreaPart determineCropAreaPart(QPointF boxPos) const;
  // The cursor for the current part, turn and mirror.
  CropCursor cursorFor(CropAreaPart part) const;

  // Body coordinates ↔ picture box coordinates, as shown now (displayed angle and fit zoom).
  QTransform painterToBody() const;  // the frame painter's plane → body
  QTransform boxToBody() const;      // picture box → body
  QPointF bodyToBox(QPointF bodyPos) const;

  // The entry a history step records now.
  TransformConfigs currentTransform(std::optional<double> angle = std::nullopt,
                                    std::optional<double> scaleRotation = std::nullopt) const;
  void addHistory(std::optional<double> angle = std::nullopt, std::optional<double> scaleRotation = std::nullopt);

  // ---- fields ----------------------------------------------------------------------------------------
  const CropRotateSetup& setup() const { return setup_; }
  QRectF cropRect() const { return cropRect_; }
  QRectF viewRect() const { return viewRect_; }
  double viewPaddingHorizontal() const { return viewPaddingHorizontal_; }
  double viewPaddingVertical() const { return viewPaddingVertical_; }
  double aspectRatio() const { return aspectRatio_; }
  int quarterTurns() const { return quarterTurns_; }
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  double fitScale() const { return fitScale_; }
  double userScaleFactor() const { return userScaleFactor_; }
  QPointF translate() const { return translate_; }
  double displayedAngle() const { return rotateCtrl_.value(); }
  double displayedFitScale() const { return scaleCtrl_.value(); }
  double painterScale() const { return painterScale_; }
  double cropEditorScreenRatio() const { return cropEditorScreenRatio_; }
  QSizeF imageBoxSize() const { return {boxW_, boxH_}; }
  QSizeF bodySize() const { return bodySize_; }
  const std::vector<TransformConfigs>& history() const { return history_; }
  int historyPosition() const { return historyPosition_; }
  bool historyEnabled() const { return historyEnabled_; }
  CropAreaPart activeAreaPart() const { return activeAreaPart_; }
  CropCursor cursor() const { return cursor_; }
  bool interactionLocked() const { return interactionLocked_; }
  bool gestureActive() const { return gestureActive_; }
  bool zoomingOutside() const { return zoomingOutside_; }
  int activePointers() const { return activePointers_; }
  bool gridShown() const { return gridShown_; }
  double gridOpacity() const { return gridOpacity_; }
  double fadeInProgress() const { return fadeInProgress_; }
  bool cropPainterVisible() const { return cropPainterVisible_; }
  bool showFakeHero() const { return showFakeHero_; }
  const TransformConfigs& fakeHeroTransformConfigs() const { return fakeHeroTransform_; }
  const LayerList& stillLayers() const { return layers_; }
  const LayerList& rawLayers() const { return rawLayers_; }
  // The scale between the main editor's body and the picture box, for the layers.
  double transformHelperScale() const;
  // The target ratio height ÷ width (negative: free).
  double ratio() const;
  // Anything still moving or waiting (for tests and the benchmark).
  bool settled() const;

 private:
  double imgWidth() const { return setup_.mainImageSize.width(); }
  double imgHeight() const { return setup_.mainImageSize.height(); }
  QSizeF renderedImgSize() const;
  bool imageSticksToScreenWidth() const { return imgWidth() >= bodySize_.width(); }
  QPointF boxCentre() const { return {boxW_ / 2, boxH_ / 2}; }
  QPointF realHitPoint(QPointF boxPos, double scale) const { return (boxPos - boxCentre()) * scale; }
  // `offset` held where the picture, zoomed by `scale`, still covers a frame of `frame`.
  QPointF limitedOffset(QPointF offset, double scale, QSizeF frame) const;

  void startUp();
  void firstFrame();
  void resizeSettled();
  void setInteractionLocked(bool locked);
  void onRotateCompleted();
  void setMouseCursor();
  void setCursor(CropCursor cursor);
  void setRawLayers();
  void updateAllStates();
  void doRepaint();
  void doRebuild();
  void cleanForwardChanges();
  void setInitHistory(const TransformConfigs& t);
  void setParametersFromHistory();
  void resizeCrop(const CropScaleUpdate& update);
  void zoomOutsideStep();
  void releaseCrop();
  void finishScaleEnd();
  void animatePainterScale(double from, double to, Curve curve);
  int roundedQuarterTurns(double angle) const;

  CropRotateSetup setup_;
  Scheduler* scheduler_;
  TimedLoops loops_;
  AnimationController rotateCtrl_;
  AnimationController scaleCtrl_;
  Debounce scaleEndDebounce_;
  Debounce allowUpdateDebounce_;
  Debounce scrollHistoryDebounce_;
  Debounce resizeDebounce_;
  Timer zoomOutsideTimer_;
  Timer nextFrame_;

  // layout
  bool laidOut_ = false;
  QSizeF bodySize_{TransformConfigs::kInf, TransformConfigs::kInf};
  double boxW_ = 0, boxH_ = 0;  // the box constraints' maxima (W, H)
  double cropEditorScreenRatio_ = 1;

  QRectF cropRect_;
  QRectF viewRect_;
  double viewPaddingHorizontal_ = 0;
  double viewPaddingVertical_ = 0;
  double aspectRatio_ = -1;
  int quarterTurns_ = 0;
  bool flipX_ = false;
  bool flipY_ = false;
  double fitScale_ = 1;
  double userScaleFactor_ = 1;
  QPointF translate_{0, 0};
  double painterScale_ = 1;
  TimedLoops::Id painterLoop_ = 0;

  std::vector<TransformConfigs> history_{TransformConfigs::empty()};
  int historyPosition_ = 0;
  bool historyEnabled_ = false;

  CropAreaPart activeAreaPart_ = CropAreaPart::none;
  CropCursor cursor_ = CropCursor::basic;
  bool interactionLocked_ = false;
  bool gestureActive_ = false;
  bool scaleEndHeld_ = false;  // a gesture end arrived while a turn held the lock
  bool scaleUpdateAllowed_ = false;
  bool zoomingOutside_ = false;
  int activePointers_ = 0;
  double scaleAtStart_ = 1;
  QPointF translateAtStart_{0, 0};
  QPointF focalPointAtStart_{0, 0};
  double scaleAtPointerDown_ = 1;
  bool gridShown_ = false;
  double gridOpacity_ = 0;
  double fadeInProgress_ = 0;
  bool cropPainterVisible_ = false;
  bool showFakeHero_ = true;
  TransformConfigs fakeHeroTransform_;
  LayerList layers_;
  LayerList rawLayers_;
  std::optional<QPointF> doubleTapBoxPos_;
  bool doneStarted_ = false;
};

}  // namespace pictavo
