/*
 * Moves, scales and turns layers from pointer gestures, keys and the wheel, and refits them when
 * the editor's size changes. A gesture begins with startGesture(), which records the values later
 * updates are measured from; the movement, two-pointer or handle calculation then changes the
 * layer on each update, and onScaleEnd() clears the helper lines. Both turning paths pass through
 * checkRotationLine() after they set the rotation. Layer offsets are measured from the editor's
 * centre and rotations are in radians, while the angle snapping works in degrees.
 */
#include "pictavo/page/layer_interaction.h"

#include <cmath>
#include <numbers>

#include "pictavo/model/transform_configs.h"

namespace pictavo {

namespace {

constexpr double kDeg = 180 / std::numbers::pi;

}  // namespace

// Saves the start values in radians for the layer and in degrees for the snap. A layer within the
// band around a centre line starts as `center`, so its first move cannot count as crossing that
// line; that move then records the side it is on.
void LayerInteractionManager::startGesture(const Layer& layer, QPointF startPoint) {
  snapPointerX = startPoint.x();
  snapPointerY = startPoint.y();
  baseScale = layer.scale;
  baseRotation = layer.rotation;
  snapStartRotation = snapLastRotation = layer.rotation * kDeg;
  rotationSnapArmed = false;
  showHelperLines = true;
  const QPointF o = layer.offset;
  lastPositionY = o.y() <= -kSnapBand ? LayerLastPosition::top
                  : o.y() >= kSnapBand ? LayerLastPosition::bottom
                                       : LayerLastPosition::center;
  lastPositionX = o.x() <= -kSnapBand ? LayerLastPosition::left
                  : o.x() >= kSnapBand ? LayerLastPosition::right
                                       : LayerLastPosition::center;
}

void LayerInteractionManager::calculateMovement(Layer& layer, const ScaleUpdateDetails& d,
                                                const std::optional<QRectF>& removeArea,
                                                const std::function<void(bool)>& onRemoveHover, double zoom) {
  // A two-pointer gesture that just lifted one pointer: not a move.
  if (scaleRotateRunning) return;
  // The pointer decides, not the layer's box, and the callback runs only when the answer changes.
  if (removeArea) {
    const bool over = removeArea->contains(d.focalPoint);
    if (over != hoverRemoveArea) {
      hoverRemoveArea = over;
      if (onRemoveHover) onRemoveHover(over);
    }
  }
  // Pointer distances shrink with the zoom: 10 pixels at zoom 2 move the layer by 5. Above zoom 1
  // the layer moves freely, without snapping.
  QPointF o = layer.offset + d.focalPointDelta / zoom;
  if (zoom > 1) {
    layer.offset = o;
    return;
  }
  const double px = d.focalPoint.x(), py = d.focalPoint.y();
  // While a line holds the layer, its offset stays 0, so the hold is measured by how far the
  // pointer has gone from where the line caught it.
  const bool inX = px >= snapPointerX - kSnapBand && px <= snapPointerX + kSnapBand;
  const bool inY = py >= snapPointerY - kSnapBand && py <= snapPointerY + kSnapBand;
  bool newSnap = false;

  // A line catches the layer when it reaches or passes the centre from the recorded side: with
  // `left` recorded, x = -30 moved by 35 gives 5, which is set back to 0. The hold then lasts
  // until the pointer leaves the band. The vertical axis below works the same way and
  // independently.
  const bool crossesX = (o.x() >= 0 && lastPositionX == LayerLastPosition::left) ||
                        (o.x() <= 0 && lastPositionX == LayerLastPosition::right);
  if ((!showVerticalHelperLine && crossesX) || (showVerticalHelperLine && inX)) {
    if (!showVerticalHelperLine) {
      snapPointerX = px;
      newSnap = true;
    }
    showVerticalHelperLine = true;
    o.setX(0);
    lastPositionX = LayerLastPosition::center;
  } else {
    showVerticalHelperLine = false;
    lastPositionX = o.x() > 0 ? LayerLastPosition::right : LayerLastPosition::left;
  }

  const bool crossesY = (o.y() >= 0 && lastPositionY == LayerLastPosition::top) ||
                        (o.y() <= 0 && lastPositionY == LayerLastPosition::bottom);
  if ((!showHorizontalHelperLine && crossesY) || (showHorizontalHelperLine && inY)) {
    if (!showHorizontalHelperLine) {
      snapPointerY = py;
      newSnap = true;
    }
    showHorizontalHelperLine = true;
    o.setY(0);
    lastPositionY = LayerLastPosition::center;
  } else {
    showHorizontalHelperLine = false;
    lastPositionY = o.y() > 0 ? LayerLastPosition::bottom : LayerLastPosition::top;
  }

  layer.offset = o;
  // One vibration even when both lines catch in the same move.
  if (newSnap) lineHitVibrate();
}

void LayerInteractionManager::calculateScaleRotate(Layer& layer, const PictavoConfigs& configs,
                                                   const ScaleUpdateDetails& d, QPointF editorCentre, double zoom) {
  // Makes calculateMovement() ignore moves until the debounce clears it, so the pointer left after
  // a two-finger turn does not drag the layer.
  scaleRotateRunning = true;
  // Applied to the gesture's start values, so updates do not compound: a start scale of 2 and a
  // factor of 1.5 give 3 however often it is reported.
  layer.scale = baseScale * d.scale;
  setMinMaxScaleFactor(configs, layer);
  layer.rotation = baseRotation + d.rotation;
  if (zoom == 1) checkRotationLine(layer, editorCentre);
  if (scaleDebounce) (*scaleDebounce)([this] { scaleRotateRunning = false; });
}

void LayerInteractionManager::calculateInteractiveButtonScaleRotate(Layer& layer, const PictavoConfigs& configs,
                                                                    QPointF pointer, QPointF viewerOffset,
                                                                    QPointF editorCentre, double zoom) {
  if (!handleLayerSize || !handleLayerScale || *handleLayerScale == 0) return;
  // The pointer as seen from the layer's centre, with viewer offset and zoom taken out. Mirroring
  // for a flipped layer changes only the angle, not the distance used for the scale.
  QPointF p = (pointer - viewerOffset) / zoom - editorCentre - layer.offset;
  if (layer.flipX) p.setX(-p.x());
  if (layer.flipY) p.setY(-p.y());
  const QSizeF hs = *handleLayerSize;
  // The vector from the centre to the handle's corner at scale 1. If the frame without its margins
  // is 200 × 100 at scale 2, this is (50, 25); a pointer at (100, 50) is twice as far out on the
  // same line, giving scale 2 and rotation 0.
  const QPointF r((hs.width() / 2 - kFrameMargin) / *handleLayerScale, (hs.height() / 2 - kFrameMargin) / *handleLayerScale);
  const double rl = std::hypot(r.x(), r.y());
  if (rl <= 0) return;
  layer.scale = std::hypot(p.x(), p.y()) / rl;
  setMinMaxScaleFactor(configs, layer);
  // Measured from the corner the handle sits on (not the frame's outer corner), so taking hold of
  // the handle does not turn the layer.
  layer.rotation = std::atan2(p.y(), p.x()) - std::atan2(r.y(), r.x());
  if (zoom <= 1) checkRotationLine(layer, editorCentre);
}

// Holds the layer at multiples of 45°. It overwrites the rotation its caller has just set; callers
// compute that from fixed values each time, so the correction does not add up.
void LayerInteractionManager::checkRotationLine(Layer& layer, QPointF editorCentre) {
  // Degrees from radians are not exact: a turn to 40° must read 40, not 39.999999999.
  const auto clean = [](double deg) { return std::round(deg * 1e9) / 1e9; };
  const double d = clean(layer.rotation * kDeg);
  // Degrees past the multiple of 45 below, from 0 up to 45, for negative angles too: -43° gives 2.
  double hit = std::fmod(clean(snapStartRotation + (layer.rotation - baseRotation) * kDeg), 45.0);
  if (hit < 0) hit += 45;
  const bool inBand = hit >= 40 || hit <= 5;
  // Catches just after a multiple is passed, in either direction. Starting at 40°, a turn to 43°
  // is still free, and 47° gives 2 and snaps to 45°.
  const bool entering = (hit > 0 && hit <= 5 && d > snapLastRotation) || (hit >= 40 && hit < 45 && d < snapLastRotation);
  if ((!showRotationHelperLine && entering) || (showRotationHelperLine && inBand)) {
    // Unarmed at the start of a gesture, so a layer at 0° can be turned to 3° without being pulled
    // back. The first update that neither enters nor holds arms it.
    if (rotationSnapArmed) {
      // The upper part of the range goes up to the next multiple, the lower part down: 88° has 43
      // and becomes 90°.
      const double snapped = hit >= 40 ? d - (hit - 45) : d - hit;
      layer.rotation = snapped / kDeg;
      rotationLineAngle = layer.rotation;
      rotationLineX = layer.offset.x() + editorCentre.x();
      rotationLineY = layer.offset.y() + editorCentre.y();
      if (!showRotationHelperLine) lineHitVibrate();
      showRotationHelperLine = true;
    }
    snapLastRotation = d;
  } else {
    showRotationHelperLine = false;
    rotationSnapArmed = true;
  }
}

void LayerInteractionManager::onScaleEnd() {
  hitDetectionEnabled = true;
  showHelperLines = false;
  showVerticalHelperLine = showHorizontalHelperLine = showRotationHelperLine = false;
  // Cleared without a call to the hover callback; a caller that needs to know whether the layer
  // was dropped on the area must read it before this.
  hoverRemoveArea = false;
}

// Painting and text layers are held to their configured range, which must have its minimum no
// larger than its maximum for std::clamp. Emoji keep infinite bounds, so they and the remaining
// kinds stay as they are.
void LayerInteractionManager::setMinMaxScaleFactor(const PictavoConfigs& c, Layer& layer) {
  double lo = -kInfinity, hi = kInfinity;
  if (layer.isPainting()) {
    lo = c.paintEditorConfigs.minScale;
    hi = c.paintEditorConfigs.maxScale;
  } else if (layer.isText()) {
    lo = c.textEditorConfigs.minScale;
    hi = c.textEditorConfigs.maxScale;
  } else if (!layer.isEmoji()) {
    return;
  }
  layer.scale = std::clamp(layer.scale, lo, hi);
}

void LayerInteractionManager::lineHitVibrate() {
  if (canVibrate && canVibrateCustom && vibrate) vibrate();
}

// ---- keys and wheel ---------------------------------------------------------------------------------------

DesktopInteractionManager::KeyAction DesktopInteractionManager::keyAction(const QKeyEvent& e) {
  // Both event types give the same action, so a caller that passes on both for one press gets it
  // twice. Holding a key down counts once.
  if ((e.type() != QEvent::KeyPress && e.type() != QEvent::ShortcutOverride) || e.isAutoRepeat())
    return KeyAction::none;
  switch (e.key()) {
    case Qt::Key_Escape: return KeyAction::escape;
    case Qt::Key_Minus:
    case Qt::Key_PageDown:
    case Qt::Key_Down: return KeyAction::zoomOut;
    case Qt::Key_Plus:
    case Qt::Key_PageUp:
    case Qt::Key_Up: return KeyAction::zoomIn;
    case Qt::Key_Left: return KeyAction::rotateLeft;
    case Qt::Key_Right: return KeyAction::rotateRight;
    case Qt::Key_Z:
      if (e.modifiers() & Qt::ControlModifier)
        return (e.modifiers() & Qt::ShiftModifier) ? KeyAction::redo : KeyAction::undo;
      return KeyAction::none;
    default: return KeyAction::none;
  }
}

DesktopInteractionManager::KeyAction DesktopInteractionManager::onKey(const QKeyEvent& e, Layer* layer,
                                                                      const std::function<void()>& onEscape,
                                                                      const std::function<void(bool)>& onUndoRedo) {
  const KeyAction a = keyAction(e);
  switch (a) {
    case KeyAction::none: return a;
    case KeyAction::escape:
      if (onEscape) onEscape();
      return a;
    case KeyAction::undo:
    case KeyAction::redo:
      if (onUndoRedo) onUndoRedo(a == KeyAction::redo);
      return a;
    default: break;
  }
  // Escape, undo and redo work without a layer; zooming and turning need one, and `none` is
  // returned when it is absent.
  if (!layer) return KeyAction::none;
  if (a == KeyAction::zoomOut || a == KeyAction::zoomIn) keyboardZoom(*layer, a == KeyAction::zoomOut);
  else keyboardRotate(*layer, a == KeyAction::rotateLeft);
  if (rebuild) rebuild();
  return a;
}

bool DesktopInteractionManager::mouseScroll(const QWheelEvent& e, Layer* layer) {
  if (!layer) return false;
  // Qt's angle is positive upwards; a platform that turns Shift + wheel sideways reports it in x.
  const int delta = e.angleDelta().y() != 0 ? e.angleDelta().y() : e.angleDelta().x();
  if (delta == 0) return false;
  // Turning back drops the leftover: after a remainder of 30, a delta of -120 is a full notch and
  // not -90.
  if ((wheelRemainder_ > 0) != (delta > 0)) wheelRemainder_ = 0;
  wheelRemainder_ += delta;
  // Division drops the fraction toward zero and the rest is kept for the next event: three deltas
  // of 50 make 150, one notch with 30 left.
  int notches = wheelRemainder_ / 120;
  // A wheel that reports less than a notch at a time still moves once it adds up to one; a whole
  // notch at once is one step.
  if (notches == 0) return false;
  wheelRemainder_ -= notches * 120;
  const bool shift = e.modifiers() & Qt::ShiftModifier;
  const bool down = notches < 0;
  for (int i = 0; i < std::abs(notches); ++i) {
    if (shift) layer->rotation += down ? -kTurnStep : kTurnStep;
    else keyboardZoom(*layer, down);
  }
  if (rebuild) rebuild();
  return true;
}

double DesktopInteractionManager::zoomStep(const Layer& layer) {
  if (layer.isPainting()) return 0.1;
  if (layer.isText()) return 0.15;
  return 0.48;
}

void DesktopInteractionManager::keyboardZoom(Layer& layer, bool zoomOut) {
  const double step = zoomStep(layer);
  // Steps are added, not multiplied, so the floor keeps the scale above zero: 0.5 less 0.48
  // becomes 0.1.
  layer.scale = zoomOut ? std::max(0.1, layer.scale - step) : layer.scale + step;
}

void DesktopInteractionManager::keyboardRotate(Layer& layer, bool left) { layer.rotation += left ? -kTurnStep : kTurnStep; }

// ---- sizes -------------------------------------------------------------------------------------------------

namespace {

// The largest size of this ratio inside the area: in 800 × 600, ratio 2 gives 800 × 400 and ratio
// 1 gives 600 × 600.
QSizeF fitted(double ratio, QSizeF area) {
  if (ratio >= area.width() / area.height()) return {area.width(), area.width() / ratio};
  return {area.height() * ratio, area.height()};
}

}  // namespace

// Rewrites the layers of each history step, so undo also shows them in place. The change is made
// on the stored values, so call it once per size change.
void SizesManager::recalculateLayerPosition(std::vector<EditorStateHistory>& history, QSizeF oldSize,
                                            QSizeF newSize) const {
  if (oldSize.width() <= 0 || oldSize.height() <= 0 || newSize.width() <= 0 || newSize.height() <= 0) return;
  for (EditorStateHistory& step : history) {
    const TransformConfigs& t = step.transformConfigs;
    // An infinite original size stands for a step with no crop, which shows the whole decoded
    // picture.
    const bool neutral = !std::isfinite(t.originalSize.width()) || !std::isfinite(t.originalSize.height());
    const QSizeF image = neutral ? decodedImageSize : t.cropRect.size();
    double ratio = image.width() / image.height();
    const RotateAngleSide side = getRotateAngleSide(t.angle);
    // A quarter turn swaps the sides.
    if (side == RotateAngleSide::left || side == RotateAngleSide::right) ratio = 1 / ratio;
    if (!std::isfinite(ratio) || ratio <= 0) continue;
    const QSizeF o = fitted(ratio, oldSize), n = fitted(ratio, newSize);
    // Both fits share one ratio, so the two quotients agree up to rounding. A 4:3 picture going
    // from 800 × 600 to 400 × 300 gives 2: offset 100 becomes 50 and scale 1 becomes 0.5.
    const double factor = std::min(o.width() / n.width(), o.height() / n.height());
    if (factor == 0 || !std::isfinite(factor)) continue;
    for (Layer& l : step.layers) {
      l.scale /= factor;
      l.offset /= factor;
    }
  }
}

}  // namespace pictavo
