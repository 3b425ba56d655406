/*
 * Keeps the crop frame, pan, zoom, quarter turns and mirrors of the crop tool, and changes them
 * through gestures, keys and buttons, mostly by short animations. Body positions are brought into
 * picture box units by inverting boxToBody, so layoutBody has to give a usable size first; until
 * then the commands do nothing. viewRect_ is the frame at rest and cropRect_ the one being
 * dragged, and a release animates the second onto the first. interactionLocked_ keeps gestures
 * from overlapping with turns and releases. Finished changes go into the history, from which undo,
 * redo and beginDone read.
 */
#include "pictavo/tools/crop_rotate/crop_rotate_state.h"

#include <algorithm>
#include <cmath>

#include "pictavo/model/transformed_content.h"

namespace pictavo {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool finite(double v) { return std::isfinite(v); }

// Used to compare proportions as text, so rounding noise does not count: 1.33331 and 1.33334 both
// read "1.333".
QString threeDecimals(double v) { return QString::number(v, 'f', 3); }

// clamp(v, lo, hi); bounds that cross (a frame too small for the smallest crop) keep `current`.
double clampOrKeep(double v, double lo, double hi, double current) {
  // std::clamp is undefined when the bounds cross, and the negated test catches NaN as well. With
  // v 50, lo 40, hi 20 and current 35 the result is 35.
  if (!(lo <= hi)) return current;
  return std::clamp(v, lo, hi);
}

QRectF lerpRect(const QRectF& a, const QRectF& b, double v) {
  return QRectF(QPointF(a.left() + (b.left() - a.left()) * v, a.top() + (b.top() - a.top()) * v),
                QPointF(a.right() + (b.right() - a.right()) * v, a.bottom() + (b.bottom() - a.bottom()) * v));
}

double longerSide(const QRectF& r) { return std::max(r.width(), r.height()); }

// QRectF's own operator== compares approximately; here even a tiny drag has to count as a changed
// frame.
bool sameRect(const QRectF& a, const QRectF& b) {
  return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

// A picture size the geometry can divide by.
QSizeF usableSize(QSizeF s, QSizeF fallback) {
  // NaN fails the comparison with 0 and infinity fails finite(). When neither size will do, 1 by 1
  // keeps the later divisions defined.
  if (s.width() > 0 && s.height() > 0 && finite(s.width()) && finite(s.height())) return s;
  if (fallback.width() > 0 && fallback.height() > 0 && finite(fallback.width()) && finite(fallback.height()))
    return fallback;
  return {1, 1};
}

}  // namespace

QString toString(CropAreaPart part) {
  // Indexed by the enum's value, so the names must stay in the enum's order.
  static const char* const names[] = {"none", "topLeft", "topRight", "bottomLeft", "bottomRight",
                                      "left", "right",   "top",      "bottom",     "inside"};
  return QStringLiteral("CropAreaPart.") + QLatin1String(names[int(part)]);
}

// ---- construction ---------------------------------------------------------------------------------

CropRotateState::CropRotateState(CropRotateSetup setup, Scheduler& scheduler)
    : setup_(std::move(setup)),
      scheduler_(&scheduler),
      loops_(scheduler),
      rotateCtrl_(kTurnMs, scheduler),
      scaleCtrl_(kTurnMs, scheduler),
      scaleEndDebounce_(10, scheduler),
      allowUpdateDebounce_(1, scheduler),
      scrollHistoryDebounce_(kWheelRestMs, scheduler),
      resizeDebounce_(kResizeSettleMs, scheduler),
      zoomOutsideTimer_(scheduler),
      nextFrame_(scheduler) {
  // Layout and cropping divide by both sides of this size, so a zero, NaN or infinite one is
  // replaced before startUp reads anything.
  setup_.mainImageSize = usableSize(setup_.mainImageSize, setup_.mainBodySize);
  startUp();
}

CropRotateState::~CropRotateState() {
  // The hooks belong to the page, which is going too: nothing may call them from here on.
  repaint = nullptr;
  rebuild = nullptr;
  cursorChanged = nullptr;
  rotateCtrl_.onTick = nullptr;
  rotateCtrl_.onCompleted = nullptr;
  scaleCtrl_.onTick = nullptr;
  loops_.cancelAll();
}

void CropRotateState::startUp() {
  const TransformConfigs& init = setup_.transformConfigs;
  fakeHeroTransform_ = init;
  layers_ = setup_.layers;
  setRawLayers();

  rotateCtrl_.onTick = [this] { doRepaint(); };
  rotateCtrl_.onCompleted = [this] { onRotateCompleted(); };
  rotateCtrl_.setConstant(init.angle);
  scaleCtrl_.onTick = [this] { doRepaint(); };
  scaleCtrl_.setConstant(init.scaleRotation);

  aspectRatio_ = -1;
  // A crop being re-opened starts where it ended. Its stored angle becomes a count of turns, both
  // fit scales begin at the stored one so that nothing jumps, and the crop itself becomes the
  // first history entry.
  if (init.isNotEmpty()) {
    quarterTurns_ = roundedQuarterTurns(init.angle);
    flipX_ = init.flipX;
    flipY_ = init.flipY;
    translate_ = init.offset;
    userScaleFactor_ = init.scaleUser;
    aspectRatio_ = init.aspectRatio;
    cropRect_ = init.cropRect;
    viewRect_ = init.cropRect;
    fitScale_ = init.scaleRotation;
    painterScale_ = init.scaleRotation;
    setInitHistory(init);
  }
}

// 11 turns of −π/2 make 10.99…: rounded, not truncated, so flips and the next turn stay right.
int CropRotateState::roundedQuarterTurns(double angle) const {
  // Only the size of the angle counts: -4.712 times 2/π is about -3, which gives 3 turns.
  return int(std::lround(std::abs(angle * 2 / kPi)));
}

// ---- layout -----------------------------------------------------------------------------------------

void CropRotateState::layoutBody(QSizeF body) {
  // Written as a negation so that a NaN side is refused along with zero and negative ones.
  if (!(body.width() > 0 && body.height() > 0)) return;
  const bool changed = body != bodySize_;
  if (changed) bodySize_ = body;
  cropEditorScreenRatio_ = (body.width() - 2 * kBodyPadding) / (body.height() - 2 * kBodyPadding);

  // The largest box of the picture's proportions inside the body less the padding.
  const double aw = std::max(body.width() - 2 * kBodyPadding, 1.0);
  const double ah = std::max(body.height() - 2 * kBodyPadding, 1.0);
  // With 800 by 600 left after the padding and a picture of 4000 by 2000, maxW is 1200 and maxH is
  // 400, so the box becomes 800 by 400.
  double maxW = ah * imgWidth() / imgHeight();
  double maxH = aw * imgHeight() / imgWidth();
  if (std::isnan(maxW)) maxW = imgWidth();
  if (std::isnan(maxH)) maxH = imgHeight();
  boxW_ = std::min(aw, maxW);
  boxH_ = std::min(ah, maxH);

  if (!laidOut_) {
    laidOut_ = true;
    firstFrame();
  } else if (changed) {
    // The layers follow the box's new size.
    setRawLayers();
    doRepaint();
  }
  // The box and the layers follow a resize at once, but the crop frame is refitted only when the
  // size has rested for kResizeSettleMs, so dragging a window edge does not rescale it at each
  // step.
  if (changed) resizeDebounce_([this] { resizeSettled(); });
}

void CropRotateState::firstFrame() {
  historyEnabled_ = true;
  const TransformConfigs& init = setup_.transformConfigs;
  // A re-opened crop keeps its stored cropRect_, and only the resting frame and its paddings are
  // worked out; a fresh one takes the same rectangle for both.
  if (init.isEmpty() || init.aspectRatio >= 0) {
    calcCropRect(std::nullopt, init.isNotEmpty());
  } else {
    // A free crop being re-opened: the frame takes the crop's shape, the ratio stays free.
    aspectRatio_ = init.cropRect.width() / init.cropRect.height();
    // With -1 in place calcCropRect would fall back to the picture's own proportions, so the
    // crop's shape stands in for the ratio during this one call.
    calcCropRect(std::nullopt, true);
    aspectRatio_ = -1;
  }
  updateAllStates();
  setRawLayers();
  if (finite(init.originalSize.width()) && finite(init.originalSize.height())) {
    // If done is pressed before that frame comes, beginDone cancels the wait and makes the same
    // two calls itself.
    nextFrame_.start(0, [this] {
      calcFitToScreen(false);
      setCropRectBounding();
    });
  }
}

void CropRotateState::resizeSettled() {
  setCropRectBounding();
  updateAllStates();
}

QSizeF CropRotateState::renderedImgSize() const {
  // An odd number of quarter turns lays the box on its side: 800 by 400 is shown as 400 by 800.
  return quarterTurns_ % 2 ? QSizeF(boxH_, boxW_) : QSizeF(boxW_, boxH_);
}

double CropRotateState::ratio() const {
  // aspectRatio_ is width over height, 0 stands for the picture's own and a negative value for a
  // free crop. The result is height over width: 1.6 gives 0.625, while -1 stays -1, which is why
  // callers test ratio() < 0 for a free crop.
  const double a = aspectRatio_ == 0 ? imgWidth() / imgHeight() : aspectRatio_;
  return 1 / a;
}

double CropRotateState::transformHelperScale() const {
  // Before the first layout there is no box to measure, so the scale is neutral.
  if (boxW_ <= 0 || boxH_ <= 0) return 1;
  return TransformHelper{setup_.mainBodySize, setup_.mainImageSize, imageBoxSize(), std::nullopt}.scale();
}

// ---- geometry -----------------------------------------------------------------------------------------

void CropRotateState::calcCropRect(std::optional<double> newRatio, bool onlyViewRect) {
  // The proportions in this method are height over width, including `newRatio`. A given ratio wins
  // over the locked one, and a free crop without one takes the picture's shape.
  const double a = imgHeight() / imgWidth();
  const double w = boxW_, h = boxH_;
  const bool sticks = imageSticksToScreenWidth();
  // Both sides from one, so the box has exactly the picture's proportions.
  const double bw = sticks ? w : h / a;
  const double bh = sticks ? w * a : h;
  const double r = ratio();
  const double e = newRatio ? *newRatio : (r > 0 ? r : a);
  double vw, vh, left, top;
  // The frame is the largest one of shape `e` inside the box, centred. A box of 800 by 400 has a =
  // 0.5; a square has e = 1, so the second branch gives 400 by 400 at left 200 and a horizontal
  // padding of 400, both sides together.
  if (a >= e) {
    vw = bw;
    vh = bw * e;
    left = 0;
    top = (bh - vh) / 2;
  } else {
    vw = bh / e;
    vh = bh;
    top = 0;
    left = (bw - vw) / 2;
  }
  viewPaddingVertical_ = 2 * top;
  viewPaddingHorizontal_ = 2 * left;
  viewRect_ = QRectF(QPointF(left, top), QPointF(left + vw, top + vh));
  // releaseCrop asks for the resting frame alone, because the dragged rectangle is still needed as
  // the start of its animation.
  if (!onlyViewRect) cropRect_ = viewRect_;
  doRepaint();
}

// Finds the zoom at which the turned frame fills the body less its padding. With 800 by 600 free
// and an unpadded frame of 800 by 400 that is min(1, 1.5) = 1; after a quarter turn the frame is
// 400 by 800 and it is min(2, 0.75) = 0.75. fitScale_ takes the goal at once, while the controller
// and painterScale_ move towards it.
void CropRotateState::calcFitToScreen(bool animated, Curve curve) {
  const qint64 duration = scaleCtrl_.duration();
  // A zero duration applies to this run of the controller only; the former value is put back at
  // the end. painterScale_ is animated separately and is not affected by `animated`.
  if (!animated) scaleCtrl_.setDuration(0);
  // The paddings are kept along the unturned box's axes, so at odd turns they change places.
  const bool odd = quarterTurns_ % 2;
  const QSizeF r = renderedImgSize();
  const double tw = r.width() - (odd ? viewPaddingVertical_ : viewPaddingHorizontal_);
  const double th = r.height() - (odd ? viewPaddingHorizontal_ : viewPaddingVertical_);
  const double c = std::min((bodySize_.width() - 2 * kBodyPadding) / tw, (bodySize_.height() - 2 * kBodyPadding) / th);
  scaleCtrl_.setTween(fitScale_, c, curve);
  scaleCtrl_.resetAndForward();
  const double old = fitScale_;
  fitScale_ = c;
  doRepaint();
  // Nothing can be interpolated from or to an infinite or NaN scale, so the running loop is
  // stopped and the painter is drawn at 1.
  if (!finite(old) || !finite(c)) {
    loops_.cancel(painterLoop_);
    painterScale_ = 1;
  } else {
    animatePainterScale(old, c, curve);
  }
  if (!animated) scaleCtrl_.setDuration(duration);
}

void CropRotateState::animatePainterScale(double from, double to, Curve curve) {
  // A newer fit replaces the running one instead of both writing the value.
  loops_.cancel(painterLoop_);
  painterLoop_ = loops_.run(kTurnMs, curve, [this, from, to](double v) {
    painterScale_ = from + (to - from) * v;
    doRepaint();
  });
}

QPointF CropRotateState::limitedOffset(QPointF offset, double scale, QSizeF frame) const {
  // The limit is half of what the zoomed picture has beyond the frame, divided by the zoom because
  // the offset counts unzoomed units. A box 800 wide at zoom 2 under a frame of 800 allows (1600 -
  // 800) / 2 / 2 = 200 each way.
  const double limX = (boxW_ * scale - frame.width()) / 2 / scale;
  const double limY = (boxH_ * scale - frame.height()) / 2 / scale;
  double x = offset.x(), y = offset.y();
  if (x > limX) x = limX;
  if (x < -limX) x = -limX;
  if (y > limY) y = limY;
  if (y < -limY) y = -limY;
  return {x, y};
}

void CropRotateState::setOffsetLimits(std::optional<QRectF> rect) {
  translate_ = limitedOffset(translate_, userScaleFactor_, (rect ? *rect : viewRect_).size());
  doRepaint();
}

// Refits the crop frame to the box without changing its shape, and scales the offset by the same
// factor so that the same part of the picture stays in the frame. A 400 by 200 frame in a box that
// is now 800 by 400 becomes 800 by 400, and an offset of 30 becomes 60.
void CropRotateState::setCropRectBounding() {
  const QSizeF r = renderedImgSize();
  if (!finite(r.width()) || !finite(r.height()) || r.isEmpty()) return;
  bool wide = cropRect_.width() + viewPaddingHorizontal_ > r.width();
  bool tall = cropRect_.height() + viewPaddingVertical_ > r.height();
  const double ratio = cropRect_.width() / cropRect_.height();
  // When the frame is too large both ways, or smaller than the box both ways, its shape against
  // the body's decides which side leads. A frame that already fills one side and overflows neither
  // is left alone by the return below.
  if ((wide && tall) || (!wide && !tall && cropRect_.width() < r.width() && cropRect_.height() < r.height())) {
    tall = ratio < bodySize_.width() / bodySize_.height();
    wide = !tall;
  }
  if (!wide && !tall) return;
  if (!finite(ratio) || ratio <= 0) return;
  const QSizeF old = cropRect_.size();
  // calcCropRect takes height over width, the inverse of the ratio held here.
  calcCropRect(1 / ratio);
  calcFitToScreen(false);
  const double f = tall ? cropRect_.height() / old.height() : cropRect_.width() / old.width();
  translate_ *= f;
  setOffsetLimits();
}

CropAreaPart CropRotateState::determineCropAreaPart(QPointF p) const {
  const double s = userScaleFactor_;
  const QPointF hit = realHitPoint(p, s) + translate_ * s;
  const QPointF centre = cropRect_.center() - translate_;
  // The outer box reaches kCornerArea / 2 beyond the frame on each side, so an edge can also be
  // caught from just outside it.
  const double hw = (cropRect_.width() + kCornerArea) / 2, hh = (cropRect_.height() + kCornerArea) / 2;
  const bool nearLeft = std::abs(hit.x() + hw) <= kCornerArea;
  const bool nearRight = std::abs(hit.x() - hw) <= kCornerArea;
  const bool nearTop = std::abs(hit.y() + hh) <= kCornerArea;
  const bool nearBottom = std::abs(hit.y() - hh) <= kCornerArea;
  const bool inE = p.x() >= centre.x() - hw && p.x() < centre.x() + hw && p.y() >= centre.y() - hh &&
                   p.y() < centre.y() + hh;
  if (!inE) return CropAreaPart::none;
  // Corners are tested before sides, because a point in a corner is near two sides as well.
  if (nearLeft && nearTop) return CropAreaPart::topLeft;
  if (nearRight && nearTop) return CropAreaPart::topRight;
  if (nearLeft && nearBottom) return CropAreaPart::bottomLeft;
  if (nearRight && nearBottom) return CropAreaPart::bottomRight;
  if (nearLeft) return CropAreaPart::left;
  if (nearRight) return CropAreaPart::right;
  if (nearTop) return CropAreaPart::top;
  if (nearBottom) return CropAreaPart::bottom;
  return CropAreaPart::inside;
}

CropCursor CropRotateState::cursorFor(CropAreaPart part) const {
  if (part == CropAreaPart::none || part == CropAreaPart::inside) {
    // At zoom 1 or less, a frame with the box's proportions leaves nothing to move, so the plain
    // cursor is shown.
    const bool nothingToPan = userScaleFactor_ <= 1 && threeDecimals(cropRect_.width() / cropRect_.height()) ==
                                                           threeDecimals(boxW_ / boxH_);
    return nothingToPan ? CropCursor::basic : CropCursor::move;
  }
  // Corners are numbered clockwise from the top left and sides clockwise from the left, so a
  // quarter turn is a step of one. With only flipX_ set, topLeft goes from 0 to 1 and takes the
  // cursor listed for topRight.
  int k = 0;
  bool corner = true;
  switch (part) {
    case CropAreaPart::topLeft: k = 0; break;
    case CropAreaPart::topRight: k = 1; break;
    case CropAreaPart::bottomRight: k = 2; break;
    case CropAreaPart::bottomLeft: k = 3; break;
    case CropAreaPart::left: k = 0, corner = false; break;
    case CropAreaPart::top: k = 1, corner = false; break;
    case CropAreaPart::right: k = 2, corner = false; break;
    // This is the bottom side; none and inside have already returned above.
    default: k = 3, corner = false; break;
  }
  // Mirrors first, then the turn taken off.
  if (flipX_ && flipY_) k = (k + 2) % 4;
  else if (flipX_) k = corner ? (k ^ 1) : (k == 0 ? 2 : k == 2 ? 0 : k);
  else if (flipY_) k = corner ? 3 - k : (k == 1 ? 3 : k == 3 ? 1 : k);
  switch (getRotateAngleSide(displayedAngle())) {
    case RotateAngleSide::left: k -= 1; break;
    case RotateAngleSide::bottom: k -= 2; break;
    case RotateAngleSide::right: k -= 3; break;
    case RotateAngleSide::top: break;
  }
  // In C++ the remainder of a negative number is negative, so 4 is added before the second %: -1
  // becomes 3.
  k = ((k % 4) + 4) % 4;
  static const CropCursor corners[] = {CropCursor::resizeDownRight, CropCursor::resizeDownLeft,
                                       CropCursor::resizeUpLeft, CropCursor::resizeUpRight};
  static const CropCursor sides[] = {CropCursor::resizeRight, CropCursor::resizeDown, CropCursor::resizeLeft,
                                     CropCursor::resizeUp};
  return corner ? corners[k] : sides[k];
}

// Calls on a QTransform act on a point in reverse order. A box point is first centred on the
// origin, then scaled by the fit, mirrored, turned and moved to the middle of the body. The user's
// own zoom and pan are not part of this map.
QTransform CropRotateState::painterToBody() const {
  QTransform t;
  t.translate(bodySize_.width() / 2, bodySize_.height() / 2);
  t.rotateRadians(displayedAngle());
  t.scale(flipX_ ? -1 : 1, flipY_ ? -1 : 1);
  const double fit = displayedFitScale();
  t.scale(fit, fit);
  t.translate(-boxW_ / 2, -boxH_ / 2);
  return t;
}

// Adds the user's zoom and pan: a box point p ends up at c + zoom * (p - c + translate_). The
// offset therefore counts unzoomed box units, and an offset of 10 at zoom 2 shows as 20.
QTransform CropRotateState::boxToBody() const {
  QTransform t = painterToBody();
  const QPointF c = boxCentre();
  t.translate(c.x(), c.y());
  t.scale(userScaleFactor_, userScaleFactor_);
  t.translate(translate_.x() - c.x(), translate_.y() - c.y());
  return t;
}

QPointF CropRotateState::bodyToBox(QPointF bodyPos) const {
  bool ok = false;
  const QTransform inv = boxToBody().inverted(&ok);
  // When the map cannot be inverted the box centre is returned, so callers that subtract the
  // centre see no movement.
  return ok ? inv.map(bodyPos) : boxCentre();
}

// ---- the page's life ------------------------------------------------------------------------------------

void CropRotateState::hideFakeHero() {
  showFakeHero_ = false;
  cropPainterVisible_ = true;
  doRebuild();
  loops_.run(
      kFadeInMs, Curve::decelerate,
      [this](double v) {
        fadeInProgress_ = v;
        doRepaint();
      },
      [this] { updateAllStates(); });
}

void CropRotateState::showStillPreview() {
  showFakeHero_ = true;
  updateAllStates();
}

bool CropRotateState::settled() const {
  return !loops_.anyRunning() && !rotateCtrl_.isAnimating() && !scaleCtrl_.isAnimating() &&
         !scrollHistoryDebounce_.isPending() && !zoomingOutside_ && !scaleEndHeld_ && !nextFrame_.isActive() &&
         !interactionLocked_;
}

std::optional<TransformConfigs> CropRotateState::beginDone() {
  // doneStarted_ is never cleared, so a result is given out once and later edits are refused.
  if (doneStarted_) return std::nullopt;
  // An end that is being held back passes: the gesture is over and waits only for the lock, which
  // finishing the animations below releases.
  if (gestureActive_ && !scaleEndHeld_) return std::nullopt;
  // What the screen shows is recorded before the result is read.
  for (int round = 0; round < 16; ++round) {
    // Ending one thing can start another: the last step of a release calls calcFitToScreen, which
    // sets off the scale controller and a new painter loop. The rounds go on until one finds
    // nothing to do, with 16 as the upper bound.
    bool any = false;
    if (nextFrame_.isActive()) {
      nextFrame_.cancel();
      calcFitToScreen(false);
      setCropRectBounding();
      any = true;
    }
    // Left alone, the outward zoom would start its own timer again after each step and keep
    // changing the crop.
    if (zoomingOutside_) {
      zoomingOutside_ = false;
      zoomOutsideTimer_.cancel();
      any = true;
    }
    if (loops_.anyRunning()) {
      loops_.finishAll();
      any = true;
    }
    if (rotateCtrl_.isAnimating()) {
      rotateCtrl_.finish();
      any = true;
    }
    if (scaleCtrl_.isAnimating()) {
      scaleCtrl_.finish();
      any = true;
    }
    // A wheel zoom is recorded only after the wheel has rested, so its waiting entry is added now
    // to be part of the result.
    if (scrollHistoryDebounce_.isPending()) {
      scrollHistoryDebounce_.dispose();
      addHistory();
      any = true;
    }
    if (!any) break;
  }
  // Set only at this point, because addHistory refuses once it is set and the rounds above may
  // still have to record entries.
  doneStarted_ = true;
  // With a single entry, or none, nothing was changed and the start transform goes back as it
  // came. Otherwise the entry now shown is the result, including the first one after everything
  // has been undone.
  const bool undoOrRedo = historyPosition_ > 0 || historyPosition_ < int(history_.size()) - 1;
  const TransformConfigs result = undoOrRedo ? history_[historyPosition_] : setup_.transformConfigs;
  showFakeHero_ = true;
  fakeHeroTransform_ = result;
  // Where the main editor will place them: carried from the picture under the start transform to the
  // picture under the result, as the main editor's crop result does.
  const QSizeF body = setup_.mainBodySize;
  bool ok = false;
  const QTransform bodyToPicture = pictureToSpace(body, setup_.mainImageSize, setup_.transformConfigs).inverted(&ok);
  const QPointF centre(body.width() / 2, body.height() / 2);
  // In a QTransform product the left factor acts first: from the old body to the picture, then
  // from the picture to the new body. Without a usable inverse or body size the layers are passed
  // on unchanged.
  layers_ = ok && !body.isEmpty()
                ? carryLayers(setup_.layers, bodyToPicture * pictureToSpace(body, setup_.mainImageSize, result), centre,
                              centre)
                : setup_.layers;
  updateAllStates();
  return result;
}

// ---- pointer --------------------------------------------------------------------------------------------

void CropRotateState::setInteractionLocked(bool locked) {
  interactionLocked_ = locked;
  // A gesture end that came while a turn held the lock is run now, so done is never left waiting.
  if (!locked && scaleEndHeld_) {
    // Cleared before the call, because finishScaleEnd can itself release the lock and come back
    // here, and would otherwise run a second time.
    scaleEndHeld_ = false;
    finishScaleEnd();
  }
}

void CropRotateState::pointerDown() {
  // Only the first pointer records the zoom; a second finger joining the gesture leaves it as it
  // was.
  if (activePointers_ == 0) scaleAtPointerDown_ = userScaleFactor_;
  ++activePointers_;
}

// An up without a matching down must not push the count below zero, or the next gesture would be
// miscounted.
void CropRotateState::pointerUp() { activePointers_ = std::max(0, activePointers_ - 1); }

void CropRotateState::hover(QPointF bodyPos) {
  if (!laidOut_ || doneStarted_) return;
  const CropAreaPart part = determineCropAreaPart(bodyToBox(bodyPos));
  if (part == activeAreaPart_) return;
  // This is more than the cursor's business: scaleUpdate uses the remembered part to decide
  // whether a one-pointer drag pans or resizes.
  activeAreaPart_ = part;
  setMouseCursor();
}

void CropRotateState::setMouseCursor() { setCursor(cursorFor(activeAreaPart_)); }

void CropRotateState::setCursor(CropCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  if (cursorChanged) cursorChanged();
}

void CropRotateState::scaleStart(QPointF bodyFocalPoint, int pointerCount) {
  if (!laidOut_ || doneStarted_ || interactionLocked_ || pointerCount >= 3) return;
  interactionLocked_ = true;
  const QPointF local = bodyToBox(bodyFocalPoint);
  scaleAtStart_ = userScaleFactor_;
  translateAtStart_ = translate_;
  // The pressed point as its distance from the box centre with the pan included, in the form that
  // scaleUpdate's pinch needs.
  focalPointAtStart_ = translate_ + (local - boxCentre());
  if (!gridShown_) {
    loops_.run(kGridFadeMs, Curve::decelerate, [this](double v) {
      gridOpacity_ = v;
      doRepaint();
    });
  }
  // Updates are ignored until the 1 ms debounce has run, so those that arrive together with the
  // start do not move anything.
  scaleUpdateAllowed_ = false;
  allowUpdateDebounce_([this] { scaleUpdateAllowed_ = true; });
  gestureActive_ = true;
  gridShown_ = true;
  setInteractionLocked(false);
}

void CropRotateState::scaleUpdate(const CropScaleUpdate& u) {
  if (!laidOut_ || interactionLocked_ || u.pointerCount > 2 || !scaleUpdateAllowed_) return;
  interactionLocked_ = true;
  if (u.pointerCount == 2) {
    const double s = std::clamp(scaleAtStart_ * u.scale, kMinScale, kMaxScale);
    // Keeps the picture point under the fingers in place. Starting at zoom 1 with no pan and the
    // point 100 from the centre, zoom 2 gives 0 - 100 + 100 * 1 / 2 = -50, and 2 * (100 - 50) is
    // 100 again.
    translate_ = (translateAtStart_ - focalPointAtStart_) + focalPointAtStart_ * scaleAtStart_ / s;
    userScaleFactor_ = s;
    setOffsetLimits();
  } else if (activeAreaPart_ == CropAreaPart::none || activeAreaPart_ == CropAreaPart::inside) {
    // The movement in box units at the zoom the press began with: the picture follows the pointer
    // at every turn, mirror and zoom.
    bool ok = false;
    const QTransform inv = painterToBody().inverted(&ok);
    if (ok) {
      // Taking away the mapped origin removes the map's own shift and leaves a pure direction.
      // Together with the next line the movement is divided by the current zoom: 30 box units at
      // zoom 2 change the offset by 15.
      const QPointF moved = (inv.map(u.focalPointDelta) - inv.map(QPointF(0, 0))) / scaleAtPointerDown_;
      translate_ += moved / (userScaleFactor_ / scaleAtPointerDown_);
      setOffsetLimits();
    }
  } else {
    resizeCrop(u);
  }
  doRepaint();
  setInteractionLocked(false);
}

void CropRotateState::resizeCrop(const CropScaleUpdate& u) {
  const QPointF local = bodyToBox(u.focalPoint);
  const QPointF hit = realHitPoint(local, scaleAtStart_) + translateAtStart_ * scaleAtStart_;
  // `hit` is measured from the centre, whereas the crop's edges are measured from the box's top
  // left corner. With a frame 400 wide and a padding of 400, a hit at 0 becomes 200 + 200 = 400,
  // the middle of an 800 box.
  const double x = hit.x() + viewRect_.width() / 2 + viewPaddingHorizontal_ / 2;
  const double y = hit.y() + viewRect_.height() / 2 + viewPaddingVertical_ / 2;
  const bool free = ratio() < 0;

  double leftLimit, rightLimit, topLimit, bottomLimit;
  if (free) {
    // The edges of the zoomed picture.
    const double s = userScaleFactor_;
    const QPointF t = translate_;
    // How far the zoomed picture reaches beyond the box on each side. An 800 box at zoom 2 without
    // pan gives 400, so a free crop may be dragged from -400 to 1200; a pan of 50 shifts both
    // limits by 100.
    const double l = boxW_ * s / 2 - viewRect_.width() / 2 - viewPaddingHorizontal_ / 2;
    const double tp = boxH_ * s / 2 - viewRect_.height() / 2 - viewPaddingVertical_ / 2;
    leftLimit = t.x() * s - l;
    rightLimit = boxW_ + l + t.x() * s;
    topLimit = t.y() * s - tp;
    bottomLimit = boxH_ + tp + t.y() * s;
  } else {
    // The edges of the frame.
    leftLimit = viewPaddingHorizontal_ / 2;
    rightLimit = boxW_ - leftLimit;
    topLimit = viewPaddingVertical_ / 2;
    bottomLimit = boxH_ - topLimit;
  }

  if (!free) {
    // With a locked ratio the frame cannot outgrow its box, so dragging past the shown frame zooms
    // the picture out instead. For a body 1000 wide and a frame shown 800 wide, mx is max(100 -
    // 14, 10) = 86: the zoom starts when the pointer is more than 14 outside the frame.
    QSizeF shown = viewRect_.size() * displayedFitScale();
    if (quarterTurns_ % 2) shown.transpose();
    const double mx = std::max((bodySize_.width() - shown.width()) / 2 - 14, 10.0);
    const double my = std::max((bodySize_.height() - shown.height()) / 2 - 14, 10.0);
    const QPointF p = u.focalPoint;
    const bool inside =
        mx <= p.x() && p.x() <= bodySize_.width() - mx && my <= p.y() && p.y() <= bodySize_.height() - my;
    if (!inside) {
      // One chain of steps runs at a time; further moves outside do not start another and do not
      // touch the frame.
      if (!zoomingOutside_) {
        zoomingOutside_ = true;
        zoomOutsideStep();
      }
      return;
    }
  }
  if (zoomingOutside_) {
    // Zooming goes on until the pointer is back inside by more than kCornerArea, measured
    // sideways, which keeps it from flickering on and off at the edge.
    if (std::abs(hit.x()) >= viewRect_.width() / 2 - kCornerArea) return;
    zoomingOutside_ = false;
    zoomOutsideTimer_.cancel();
  }

  double left = cropRect_.left(), top = cropRect_.top(), right = cropRect_.right(), bottom = cropRect_.bottom();
  const double m = kMinCropSide;
  const CropAreaPart part = activeAreaPart_;
  // Only the edges belonging to the held part move. Each stops at its limit or at kMinCropSide
  // from the opposite edge.
  switch (part) {
    case CropAreaPart::topLeft:
      left = clampOrKeep(x, leftLimit, right - m, left);
      top = clampOrKeep(y, topLimit, bottom - m, top);
      break;
    case CropAreaPart::topRight:
      top = clampOrKeep(y, topLimit, bottom - m, top);
      right = clampOrKeep(x, left + m, rightLimit, right);
      break;
    case CropAreaPart::bottomLeft:
      left = clampOrKeep(x, leftLimit, right - m, left);
      bottom = clampOrKeep(y, top + m, bottomLimit, bottom);
      break;
    case CropAreaPart::bottomRight:
      right = clampOrKeep(x, left + m, rightLimit, right);
      bottom = clampOrKeep(y, top + m, bottomLimit, bottom);
      break;
    case CropAreaPart::left: left = clampOrKeep(x, leftLimit, right - m, left); break;
    case CropAreaPart::right: right = clampOrKeep(x, left + m, rightLimit, right); break;
    case CropAreaPart::top: top = clampOrKeep(y, topLimit, bottom - m, top); break;
    case CropAreaPart::bottom: bottom = clampOrKeep(y, top + m, bottomLimit, bottom); break;
    default: break;
  }
  QRectF next(QPointF(left, top), QPointF(right, bottom));
  if (part == CropAreaPart::left) {
    cropRect_ = next;
    setOffsetLimits();
  }

  // The ratio lock; the locked rectangle is not clamped again.
  const double r = ratio();
  // `r` is height over width and negative for a free crop, which skips this. A dragged side sets
  // the other dimension around the centre: at r = 0.5 a width of 300 gives a height of 150,
  // growing equally at top and bottom.
  if (r >= 0 && next.height() / next.width() != r) {
    const QPointF c = next.center();
    switch (part) {
      case CropAreaPart::left:
      case CropAreaPart::right: {
        const double h = next.width() * r;
        next = QRectF(c.x() - next.width() / 2, c.y() - h / 2, next.width(), h);
        break;
      }
      case CropAreaPart::top:
      case CropAreaPart::bottom: {
        const double w = next.height() / r;
        next = QRectF(c.x() - w / 2, c.y() - next.height() / 2, w, next.height());
        break;
      }
      case CropAreaPart::topLeft:
      case CropAreaPart::topRight:
        // At a corner the height follows the width alone, and the edge opposite the held corner
        // stays put.
        next.setTop(next.bottom() - next.width() * r);
        break;
      case CropAreaPart::bottomLeft:
      case CropAreaPart::bottomRight:
        next.setBottom(next.top() + next.width() * r);
        break;
      default: break;
    }
  }
  cropRect_ = next;
}

void CropRotateState::zoomOutsideStep() {
  // At zoom 1 there is nothing left to take away; clearing the flag ends the chain of timer steps.
  if (!(userScaleFactor_ > 1 && zoomingOutside_)) {
    zoomingOutside_ = false;
    return;
  }
  const double s0 = userScaleFactor_;
  // Each step takes 0.025 off, so getting from zoom 2 to 1 takes 40 steps, and the last one cannot
  // fall below 1.
  const double s1 = std::max(s0 - 0.025, 1.0);
  userScaleFactor_ = s1;
  const double w = viewRect_.width(), h = viewRect_.height();
  using P = CropAreaPart;
  const P part = activeAreaPart_;
  double dx = 0, dy = 0;
  // The shift keeps the picture point at the edge opposite the dragged one in place. Dragging left
  // with a frame of 400 from zoom 2 to 1.975 gives dx = -5 and moves the offset by 5 / 1.975 / 2,
  // about 1.27, which is just how far the right edge moves in unzoomed units.
  if (part == P::left || part == P::topLeft || part == P::bottomLeft) dx = w / s0 * s1 - w;
  if (part == P::right || part == P::topRight || part == P::bottomRight) dx = -(w / s0 * s1 - w);
  if (part == P::top || part == P::topLeft || part == P::topRight) dy = h / s0 * s1 - h;
  if (part == P::bottom || part == P::bottomLeft || part == P::bottomRight) dy = -(h / s0 * s1 - h);
  translate_ -= QPointF(dx, dy) / s1 / 2;
  calcCropRect();
  setOffsetLimits();
  zoomOutsideTimer_.start(kFrameMs, [this] { zoomOutsideStep(); });
}

void CropRotateState::scaleEnd(int pointerCount) {
  if (!laidOut_ || pointerCount >= 3) return;
  if (interactionLocked_) {
    // While the lock is held the end is only noted; setInteractionLocked runs it as soon as the
    // lock is released.
    if (gestureActive_) scaleEndHeld_ = true;
    return;
  }
  finishScaleEnd();
}

void CropRotateState::finishScaleEnd() {
  interactionLocked_ = true;
  gestureActive_ = false;
  // The short wait lets the fingers of a pinch leave one after another; the grid stays while any
  // pointer is still down.
  scaleEndDebounce_([this] {
    if (activePointers_ >= 1) return;
    gridShown_ = false;
    loops_.run(kGridFadeMs, Curve::decelerate, [this](double v) {
      gridOpacity_ = 1 - v;
      doRepaint();
    });
  });
  if (!sameRect(cropRect_, viewRect_)) {
    if (!(cropRect_.left() < cropRect_.right() && cropRect_.top() < cropRect_.bottom())) {
      // Nothing to show: no release and no entry.
      zoomingOutside_ = false;
      setInteractionLocked(false);
      return;
    }
    // The lock stays on until the release's last step takes it off, so no new gesture can cut into
    // the animation. That step also adds the history entry.
    releaseCrop();
    return;
  }
  zoomingOutside_ = false;
  setInteractionLocked(false);
  addHistory();
}

void CropRotateState::releaseCrop() {
  const QRectF oldView = viewRect_;
  const bool free = ratio() < 0;
  if (free) {
    // The frame takes the crop's shape.
    calcCropRect(cropRect_.height() / cropRect_.width(), true);
    // The fit zoom starts with the release's duration so that it ends together with the loop
    // below; kTurnMs is then put back for later turns.
    scaleCtrl_.setDuration(kReleaseMs);
    calcFitToScreen(true, Curve::decelerate);
    scaleCtrl_.setDuration(kTurnMs);
  }
  const QRectF start = cropRect_;
  const QRectF target = viewRect_;
  const double s0 = userScaleFactor_;
  // The picture is enlarged as much as the frame grows: a 200 by 100 crop going into an 800 by 400
  // frame at zoom 1 ends at 4, unless kMaxScale is lower.
  const double s1 = std::min(s0 * longerSide(target) / longerSide(start), kMaxScale);
  const QPointF t0 = translate_;
  // This is twice the distance between the two centres, hence the division by 2 below. A crop from
  // 500 to 700 in a frame from 0 to 800 without padding gives 500 - 100 = 400, so at zoom 1 the
  // picture moves 200 to the left.
  const QPointF d(start.left() - (target.right() - start.right()) - viewPaddingHorizontal_ / 2,
                  start.top() - (target.bottom() - start.bottom()) - viewPaddingVertical_ / 2);
  const QPointF t1 = t0 - d / s0 / 2;
  loops_.run(
      kReleaseMs, Curve::decelerate,
      [=, this](double v) {
        userScaleFactor_ = s0 + (s1 - s0) * v;
        translate_ = QPointF(t0.x() + (t1.x() - t0.x()) * (target.width() / cropRect_.width()) * v,
                             t0.y() + (t1.y() - t0.y()) * (target.height() / cropRect_.height()) * v);
        cropRect_ = lerpRect(start, target, v);
        setOffsetLimits(free ? lerpRect(oldView, target, v) : viewRect_);
      },
      [=, this] {
        // The exact goals are written here because the steps before may have had their offset
        // limited. The fit comes before addHistory, since the entry stores fitScale_.
        cropRect_ = target;
        translate_ = t1;
        userScaleFactor_ = s1;
        setOffsetLimits();
        calcFitToScreen();
        zoomingOutside_ = false;
        setInteractionLocked(false);
        addHistory();
      });
}

void CropRotateState::doubleTapDown(QPointF bodyPos) {
  if (!laidOut_) return;
  // Kept in box units from the press, because doubleTap itself is given no position.
  doubleTapBoxPos_ = bodyToBox(bodyPos);
}

void CropRotateState::doubleTap() {
  if (!laidOut_ || doneStarted_ || interactionLocked_ || !doubleTapBoxPos_) return;
  interactionLocked_ = true;
  const double s0 = userScaleFactor_;
  // At zoom 1 or less a double tap goes to 2 around the tapped point; from any larger zoom it goes
  // back to 1 with no offset.
  const bool zoomIn = s0 <= 1;
  const double s1 = zoomIn ? 2 : 1;
  const QPointF t0 = translate_;
  // Moves the tapped point to the centre as far as the picture's edges allow: a tap 100 to the
  // right of it, with no pan, asks for an offset of -100.
  const QPointF t1 =
      limitedOffset(zoomIn ? t0 - (*doubleTapBoxPos_ - boxCentre()) : QPointF(0, 0), s1, viewRect_.size());
  loops_.run(
      kTurnMs, Curve::decelerate,
      [=, this](double v) {
        userScaleFactor_ = s0 + (s1 - s0) * v;
        // What the screen shows is offset times zoom, so dividing by the current zoom makes the
        // visible shift grow in step with v; at the end the factor is 1.
        translate_ = t0 + (t1 - t0) * s1 / userScaleFactor_ * v;
        doRepaint();
      },
      [=, this] {
        userScaleFactor_ = s1;
        translate_ = t1;
        setOffsetLimits();
        addHistory();
        setInteractionLocked(false);
      });
}

void CropRotateState::mouseScroll(QPointF bodyPos, double deltaY) {
  if (!laidOut_ || doneStarted_ || interactionLocked_) return;
  // The wheel's distance sets the step within bounds: a delta of 10 gives 0.05, 50 gives 0.1, and
  // 100 or more gives 0.2. A positive delta zooms out.
  const double step = 0.1 * std::clamp(std::abs(deltaY) / 50, 0.5, 2.0);
  const double s = userScaleFactor_;
  double next = s;
  if (deltaY > 0) next = std::max(s - step, kMinScale);
  else if (deltaY < 0) next = std::min(s + step, kMaxScale);
  // The picture point under the pointer stays there.
  const QPointF a = translate_ + (bodyToBox(bodyPos) - boxCentre());
  // `a` is the pointer's distance from the centre in unzoomed units, pan included. With a = 100,
  // going from zoom 1 to 2 changes the offset by -50, because 50 at zoom 2 shows where 100 did at
  // zoom 1. At the zoom limits the change is zero.
  translate_ = translate_ - (a - a * s / next);
  userScaleFactor_ = next;
  setOffsetLimits();
  setMouseCursor();
  // The wait restarts with each wheel event, so one spin makes one history entry instead of
  // dozens.
  scrollHistoryDebounce_([this] {
    addHistory();
    doRepaint();
  });
}

// ---- commands ---------------------------------------------------------------------------------------------

void CropRotateState::keyboardZoom(double step) {
  if (!laidOut_ || doneStarted_) return;
  const double s0 = userScaleFactor_;
  const double s1 = std::clamp(s0 + step, kMinScale, kMaxScale);
  loops_.run(
      kTurnMs, Curve::decelerate,
      [=, this](double v) {
        userScaleFactor_ = s0 + (s1 - s0) * v;
        setOffsetLimits();
      },
      [this] {
        setOffsetLimits();
        addHistory();
      });
}

void CropRotateState::keyboardPan(QPointF offset) {
  if (!laidOut_ || doneStarted_) return;
  const double th = displayedAngle();
  const double dx = offset.x(), dy = offset.y();
  // The screen direction brought into the picture.
  const QPointF m((dy * std::sin(th) + dx * std::cos(th)) * (flipX_ ? -1 : 1),
                  (dy * std::cos(th) - dx * std::sin(th)) * (flipY_ ? -1 : 1));
  // The turn is undone first and the mirrors come after it. At an angle of -π/2 an offset of (10,
  // 0) becomes (0, 10), the box direction that points right on the screen.
  const QPointF t0 = translate_, t1 = translate_ + m;
  loops_.run(
      kTurnMs, Curve::decelerate,
      [=, this](double v) {
        translate_ = t0 + (t1 - t0) * v;
        setOffsetLimits();
      },
      [this] {
        setOffsetLimits();
        addHistory();
      });
}

void CropRotateState::rotate() {
  if (!laidOut_ || doneStarted_) return;
  // The lock stays on until onRotateCompleted, which both ends it and takes it as the sign that
  // this turn is to be recorded.
  interactionLocked_ = true;
  ++quarterTurns_;
  // Starts from the angle now shown and aims at the full count, so a press during a turn carries
  // on smoothly and no turn is lost.
  rotateCtrl_.setTween(displayedAngle(), quarterTurns_ * kQuarterTurn, Curve::decelerate);
  rotateCtrl_.resetAndForward();
  calcFitToScreen();
}

void CropRotateState::onRotateCompleted() {
  // rotate() holds the lock when its turn ends. The turns started by reset and by undo or redo do
  // not take it themselves, so they add no entry on their own account.
  if (interactionLocked_) addHistory(std::nullopt, fitScale_);
  setInteractionLocked(false);
}

// At an odd number of turns the box's vertical axis lies across the screen, so flipY_ is then the
// mirror that swaps left and right.
void CropRotateState::flip() {
  if (!laidOut_ || doneStarted_) return;
  // Always left to right on screen.
  if (quarterTurns_ % 2) flipY_ = !flipY_;
  else flipX_ = !flipX_;
  addHistory();
  updateAllStates();
}

void CropRotateState::reset(bool skipAddHistory) {
  if (!laidOut_) return;
  // The history is off while the values go back, so nothing set off in between can add an entry.
  // Undo and the ratio change pass skipAddHistory because they look after the history themselves.
  historyEnabled_ = false;
  flipX_ = flipY_ = false;
  translate_ = QPointF(0, 0);
  // Back the short way: after three quarter turns on round to a whole turn.
  const int q = quarterTurns_ % 4;
  rotateCtrl_.setTween(q == 3 ? kPi / 2 : q * kQuarterTurn, 0, Curve::linear);
  rotateCtrl_.resetAndForward();
  quarterTurns_ = 0;
  // The user's zoom drops to 1 at once, so the tween starts from both zooms multiplied together.
  scaleCtrl_.setTween(fitScale_ * userScaleFactor_, 1, Curve::linear);
  scaleCtrl_.resetAndForward();
  fitScale_ = 1;
  userScaleFactor_ = 1;
  aspectRatio_ = -1;
  calcCropRect();
  calcFitToScreen();
  historyEnabled_ = true;
  if (!skipAddHistory) addHistory(0.0, 1.0);
  doRebuild();
}

void CropRotateState::updateAspectRatio(double value) {
  if (!laidOut_ || doneStarted_) return;
  // The new ratio begins from the untouched picture. reset() also sets the ratio to free, so
  // `value` has to be stored after it, and the whole change is recorded as the single entry below.
  reset(true);
  aspectRatio_ = value;
  calcCropRect();
  calcFitToScreen();
  addHistory(0.0, fitScale_);
  updateAllStates();
}

// ---- history ------------------------------------------------------------------------------------------------

TransformConfigs CropRotateState::currentTransform(std::optional<double> angle,
                                                   std::optional<double> scaleRotation) const {
  TransformConfigs t;
  // Where the turn and the fit zoom are heading, never a frame of their animation: an entry taken
  // mid-turn would otherwise hand back a slanted picture.
  t.angle = angle ? *angle : rotateCtrl_.end();
  t.cropRect = cropRect_;
  // The crop and the offset are in box units, so the size of the box they were measured in goes
  // with them.
  t.originalSize = imageBoxSize();
  t.cropEditorScreenRatio = cropEditorScreenRatio_;
  t.scaleUser = userScaleFactor_;
  t.scaleRotation = scaleRotation ? *scaleRotation : fitScale_;
  t.aspectRatio = aspectRatio_;
  t.flipX = flipX_;
  t.flipY = flipY_;
  t.offset = translate_;
  return t;
}

void CropRotateState::addHistory(std::optional<double> angle, std::optional<double> scaleRotation) {
  if (!historyEnabled_ || doneStarted_) return;
  // Entries ahead of the current one are dropped first, so a new change replaces what could be
  // redone. With 5 entries and position 2, two are removed, the new one makes 4 and the position
  // becomes 3.
  cleanForwardChanges();
  history_.push_back(currentTransform(angle, scaleRotation));
  ++historyPosition_;
  doRebuild();
}

void CropRotateState::cleanForwardChanges() {
  if (history_.size() > 1) {
    while (historyPosition_ < int(history_.size()) - 1) history_.pop_back();
  }
  // For an empty history this is -1, which addHistory then raises to 0.
  historyPosition_ = int(history_.size()) - 1;
}

void CropRotateState::setInitHistory(const TransformConfigs& t) {
  history_ = {t};
  historyPosition_ = 0;
}

void CropRotateState::undoAction() {
  if (!laidOut_ || doneStarted_ || historyPosition_ <= 0) return;
  --historyPosition_;
  // The first entry of a re-opened crop is that crop (what done returns there); only a fresh
  // editor's first entry is the untouched picture.
  if (historyPosition_ == 0 && setup_.transformConfigs.isEmpty()) reset(true);
  else setParametersFromHistory();
  doRebuild();
}

void CropRotateState::redoAction() {
  if (!laidOut_ || doneStarted_ || historyPosition_ >= int(history_.size()) - 1) return;
  ++historyPosition_;
  setParametersFromHistory();
  doRebuild();
}

void CropRotateState::setParametersFromHistory() {
  const TransformConfigs e = history_[historyPosition_];
  if (e.isEmpty()) {
    reset(true);
    return;
  }
  flipX_ = e.flipX;
  flipY_ = e.flipY;
  translate_ = e.offset;
  userScaleFactor_ = e.scaleUser;
  cropRect_ = e.cropRect;
  // A free crop lends its own shape for the calls below, since calcCropRect would otherwise take
  // the picture's proportions; -1 is put back at the end.
  aspectRatio_ = e.aspectRatio < 0 ? e.cropRect.width() / e.cropRect.height() : e.aspectRatio;
  quarterTurns_ = roundedQuarterTurns(e.angle);
  // Starting from the angle now shown lets an undo in the middle of a turn swing round without a
  // jump.
  rotateCtrl_.setTween(displayedAngle(), e.angle, Curve::decelerate);
  rotateCtrl_.resetAndForward();
  // This replaces the stored rectangle with the largest frame of the same ratio in the current
  // box, so an entry made at another window size still fits.
  calcCropRect();
  calcFitToScreen();
  if (e.aspectRatio < 0) aspectRatio_ = -1;
}

// ---- showing ----------------------------------------------------------------------------------------------

void CropRotateState::setRawLayers() {
  // Carried from the main editor's body, over the start transform's picture, onto the picture box
  // by the exact map between the two: each layer covers the same picture points in the working view
  // as in the editor and its export, at every box size.
  rawLayers_.clear();
  const QSizeF body = setup_.mainBodySize;
  // Before the first layout the box has no size, so the list simply stays empty.
  if (imageBoxSize().isEmpty() || body.isEmpty()) return;
  bool ok = false;
  const QTransform bodyToPicture = pictureToSpace(body, setup_.mainImageSize, fakeHeroTransform_).inverted(&ok);
  if (!ok) return;
  // The left factor acts first: from the body to the picture, which the scale then stretches over
  // the box. The two centres are the points that the layers' positions are counted from.
  rawLayers_ = carryLayers(layers_, bodyToPicture * QTransform::fromScale(boxW_, boxH_),
                           QPointF(body.width() / 2, body.height() / 2), boxCentre());
}

void CropRotateState::updateAllStates() {
  doRepaint();
  doRebuild();
}

void CropRotateState::doRepaint() {
  // The hooks are empty while the constructor runs and again from the destructor on, so they are
  // tested before each call.
  if (repaint) repaint();
}

void CropRotateState::doRebuild() {
  if (rebuild) rebuild();
}

}  // namespace pictavo
