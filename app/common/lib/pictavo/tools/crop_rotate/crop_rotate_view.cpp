/*
 * Paints the crop tool's body and turns mouse events into calls on CropRotateState. The state
 * holds the geometry; the widget itself keeps only the gesture tracker and the press flag. A paint
 * reads sizes and matrices from the state afresh, takes the raster from CropPicture and sends the
 * layers through paintLayerStack. Until the state reports that it is laid out, only the background
 * is painted. Left-button input passes through the tracker, whose callbacks drive the state, while
 * hover and wheel go to the state directly.
 */
#include "pictavo/tools/crop_rotate/crop_rotate_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "pictavo/model/transformed_content.h"
#include "pictavo/page/layer_view.h"

namespace pictavo {

namespace {

// Draws `img` through `t` (image pixels → the painter's coordinates). A picture shown more than twice
// its size keeps its pixels sharp, as the main editor shows it.
void drawPicture(QPainter& p, const QImage& img, const QTransform& t, qreal dpr) {
  // This replaces the painter's matrix instead of adding to it, so `t` must be the full path from
  // image pixels to the body. The caller's save and restore undo it.
  p.setTransform(t);
  // The root of the determinant is the linear scale whatever the rotation, and abs covers
  // mirroring, which makes it negative. Scale 1.5 at dpr 2 gives 3, so smoothing is off; scale 0.5
  // gives 1, so it is on.
  p.setRenderHint(QPainter::SmoothPixmapTransform, std::sqrt(std::abs(t.determinant())) * dpr < 2);
  p.drawImage(QPointF(0, 0), img);
}

}  // namespace

Qt::CursorShape cursorShape(CropCursor c) {
  switch (c) {
    case CropCursor::basic: return Qt::ArrowCursor;
    case CropCursor::move: return Qt::SizeAllCursor;
    case CropCursor::resizeDownRight:
    case CropCursor::resizeUpLeft: return Qt::SizeFDiagCursor;
    case CropCursor::resizeDownLeft:
    case CropCursor::resizeUpRight: return Qt::SizeBDiagCursor;
    case CropCursor::resizeRight:
    case CropCursor::resizeLeft: return Qt::SizeHorCursor;
    case CropCursor::resizeDown:
    case CropCursor::resizeUp: return Qt::SizeVerCursor;
  }
  return Qt::ArrowCursor;
}

// Keeps references to the state, the picture and the init data, so all three must outlive the
// widget.
CropRotateView::CropRotateView(CropRotateState& state, CropPicture& picture, const CropRotateEditorInitConfigs& init,
                               QWidget* parent)
    : QWidget(parent), state_(state), picture_(picture), init_(init) {
  setObjectName(QStringLiteral("crop-rotate-editor-body"));
  // Without tracking, Qt sends moves only while a button is down, and hover would get nothing.
  setMouseTracking(true);
  // Qt no longer clears the widget before a paint, so paintBody has to fill the whole rectangle
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  gesture_.onStart = [this](QPointF p) { state_.scaleStart(p, 1); };
  gesture_.onUpdate = [this](const ScaleUpdateDetails& d) {
    // Only the focal point and its delta are passed on; the last two fields stay 1 whatever the
    // tracker reports.
    state_.scaleUpdate({d.focalPoint, d.focalPointDelta, 1, 1});
  };
  gesture_.onEnd = [this] { state_.scaleEnd(0); };
  gesture_.onDoubleTapDown = [this](QPointF p) { state_.doubleTapDown(p); };
  gesture_.onDoubleTap = [this] { state_.doubleTap(); };
}

// The result is a snapshot by value. It goes stale once the state changes, so paintWorking asks
// for a new one at each paint.
CropCornerPainter CropRotateView::cropPainter() const {
  CropCornerPainter c = CropCornerPainter::themed(init_.configs.imageEditorTheme);
  c.cropRect = state_.cropRect();
  c.viewRect = state_.viewRect();
  c.screenSize = state_.bodySize();
  c.translate = state_.translate();
  c.fadeInOpacity = state_.fadeInProgress();
  c.gridOpacity = state_.gridOpacity();
  c.userScaleFactor = state_.userScaleFactor();
  c.painterScale = state_.painterScale();
  return c;
}

void CropRotateView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintBody(p);
}

void CropRotateView::paintBody(QPainter& p) {
  p.fillRect(rect(), QColor::fromRgba(init_.configs.imageEditorTheme.cropRotateEditor.background));
  if (!state_.laidOut()) return;
  if (state_.showFakeHero()) paintStill(p);
  else paintWorking(p);
}

void CropRotateView::paintWorking(QPainter& p) {
  const QSizeF box = state_.imageBoxSize();
  if (box.isEmpty()) return;
  const QTransform boxToBody = state_.boxToBody();
  const double magnification = std::sqrt(std::abs(boxToBody.determinant()));
  // Qt applies the left matrix of a product first: image pixels are scaled to the box, then
  // carried to the body. An 800 px wide image in a 400 wide box is scaled by 0.5 before boxToBody.
  const QImage& img = picture_.forBox(box, devicePixelRatioF(), magnification);
  p.save();
  if (!img.isNull())
    drawPicture(p, img, QTransform::fromScale(box.width() / img.width(), box.height() / img.height()) * boxToBody,
                devicePixelRatioF());
  if (!state_.rawLayers().empty()) {
    p.setTransform(boxToBody);
    // Set under boxToBody, so the clip turns and zooms with the picture and cuts layers at its
    // edges. It is lifted before the frame painter draws.
    p.setClipRect(QRectF(QPointF(0, 0), box));
    p.setRenderHint(QPainter::Antialiasing);
    paintLayerStack(p, state_.rawLayers(), TransformHelper{{0, 0}, {0, 0}, box, std::nullopt}, box, init_.configs,
                    false);
    p.setClipping(false);
  }
  if (state_.cropPainterVisible()) {
    p.setTransform(state_.painterToBody());
    cropPainter().paint(p, box);
  }
  p.restore();
}

void CropRotateView::paintStill(QPainter& p) {
  const QRectF space = QRectF(rect()).adjusted(CropRotateState::kBodyPadding, CropRotateState::kBodyPadding,
                                               -CropRotateState::kBodyPadding, -CropRotateState::kBodyPadding);
  if (space.isEmpty()) return;
  const TransformConfigs& t = state_.fakeHeroTransformConfigs();
  const TransformedContentGeometry g = transformedContentGeometry(space.size(), t);
  const QTransform toView = QTransform::fromTranslate(space.left(), space.top());
  const QRectF pictureRect = fitContain(init_.mainImageSize, QRectF(QPointF(0, 0), g.box));
  const QTransform boxToView = g.boxToSpace * toView;
  // The magnification is measured against the working view's box, the size the raster is requested
  // for. With boxToView scaling by 3, a picture 200 wide and a box 400 wide it is 3 × 200 / 400 =
  // 1.5. The max avoids a division by zero.
  const QImage& img = picture_.forBox(state_.imageBoxSize(), devicePixelRatioF(),
                                      std::sqrt(std::abs(boxToView.determinant())) * pictureRect.width() /
                                          std::max(state_.imageBoxSize().width(), 1.0));
  p.save();
  if (g.clipped) {
    p.setTransform(g.clipToSpace * toView);
    // QPainter fixes the clip under the matrix current at this call, so the new transform in
    // drawPicture does not move it.
    p.setClipRect(g.clip);
  }
  if (!img.isNull())
    drawPicture(p, img,
                QTransform::fromScale(pictureRect.width() / img.width(), pictureRect.height() / img.height()) *
                    QTransform::fromTranslate(pictureRect.left(), pictureRect.top()) * boxToView,
                devicePixelRatioF());
  p.setClipping(false);
  p.setTransform(toView);
  p.setRenderHint(QPainter::Antialiasing);
  const TransformHelper helper{StandaloneEditor<CropRotateEditorInitConfigs>::getMinimumSize(init_.mainBodySize, space.size()),
                               StandaloneEditor<CropRotateEditorInitConfigs>::getMinimumSize(init_.mainImageSize, space.size()),
                               space.size(), init_.transformConfigs};
  paintLayerStack(p, state_.stillLayers(), helper, space.size(), init_.configs, true);
  p.restore();
}

void CropRotateView::resizeEvent(QResizeEvent*) { state_.layoutBody(QSizeF(size())); }

void CropRotateView::mousePressEvent(QMouseEvent* e) {
  // Qt's default double-click handler forwards to mousePressEvent, so the second press of a double
  // click arrives here too and the tracker sees both.
  if (e->button() != Qt::LeftButton || pressed_) return;
  pressed_ = true;
  state_.pointerDown();
  gesture_.pointerDown(e->position(), Scheduler::instance().monotonicMs());
}

void CropRotateView::mouseMoveEvent(QMouseEvent* e) {
  if (pressed_) gesture_.pointerMove(e->position());
  else state_.hover(e->position());
}

void CropRotateView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  // The pointer count drops before the gesture ends, so the grid knows no pointer is left.
  state_.pointerUp();
  gesture_.pointerUp(e->position(), Scheduler::instance().monotonicMs());
  // Moves during the press went to the gesture, so hover is brought up to date for where the
  // pointer now rests.
  state_.hover(e->position());
}

void CropRotateView::wheelEvent(QWheelEvent* e) {
  // One notch (120 eighths of a degree) counts 100; turning it towards the operator zooms out.
  const double deltaY = -e->angleDelta().y() / 120.0 * 100.0;
  // A purely horizontal wheel turn gives 0 and is skipped. One notch away from the user is +120,
  // which becomes -100.
  if (deltaY != 0) state_.mouseScroll(e->position(), deltaY);
  e->accept();
}

}  // namespace pictavo
