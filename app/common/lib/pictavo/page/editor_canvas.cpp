/*
 * Paints the picture, the layers with their selection frame, the helper lines and the remove
 * corner, and turns mouse input into calls on the editor. A press is matched to a layer through
 * deferred hit targets, then fed to one gesture recogniser whose callbacks drive the editor; the
 * rotate handle feeds the same recogniser. Layers, selection and flags belong to the editor and
 * are read afresh on each paint and hit test. The frame buttons are child widgets and do not
 * follow by themselves, so refresh() must run after the layers or the selection change.
 */
#include "pictavo/page/editor_canvas.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>

#include "pictavo/model/crop_shade.h"
#include "pictavo/page/icons.h"
#include "pictavo/page/pictavo.h"
#include "pictavo/render/step_renderer.h"

namespace pictavo {

namespace {
// The width of a fully shown line; the tween's value scales it, so halfway through the animation a
// line is 0.625 wide.
constexpr double kHelperLineWidth = 1.25;
constexpr qint64 kHelperLineMs = 100;
}  // namespace

EditorCanvas::EditorCanvas(Pictavo* editor)
    : QWidget(editor), editor_(editor), cursor_(this, Qt::ArrowCursor) {
  setObjectName(QStringLiteral("main-editor-content-recorder"));
  // Without tracking, moves with no button held would not arrive and the hover cursor would never
  // change.
  setMouseTracking(true);
  // Qt no longer clears the background, so paintEvent() must cover the whole dirty area itself;
  // its black fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  const PictavoConfigs& c = editor->configs();
  remove_ = new LayerInteractionButton(c.icons.layerInteraction.remove, c.i18n.layerInteraction.remove, this);
  remove_->setObjectName(QStringLiteral("layerRemoveButton"));
  edit_ = new LayerInteractionButton(c.icons.layerInteraction.edit, c.i18n.layerInteraction.edit, this);
  edit_->setObjectName(QStringLiteral("layerEditButton"));
  rotate_ = new LayerInteractionButton(c.icons.layerInteraction.rotateScale, c.i18n.layerInteraction.rotateScale, this);
  rotate_->setObjectName(QStringLiteral("layerRotateScaleButton"));
  for (auto* b : {remove_, edit_, rotate_}) b->hide();
  // The handlers read frameIndex_ when clicked rather than capturing a layer, so they act on the
  // frame as last placed; −1 means no frame.
  connect(remove_, &QToolButton::clicked, this, [this] {
    if (frameIndex_ >= 0) editor_->onRemoveTap(frameIndex_);
  });
  connect(edit_, &QToolButton::clicked, this, [this] {
    if (frameIndex_ >= 0) editor_->onEditTap(frameIndex_);
  });
  // The handle drives the body's gesture: its presses and moves count as the body's.
  rotate_->onDown = [this](QPointF g) {
    if (frameIndex_ < 0) return;
    handlePressed_ = true;
    // The editor learns the layer and its frame size before the recogniser sees the press, so that
    // any gesture start it reports comes after them. The handle reports global positions, which
    // are mapped to the canvas.
    editor_->onScaleRotateDown(frameIndex_, elementOf(frameIndex_).frameSize());
    gesture_.pointerDown(mapFromGlobal(g), Scheduler::instance().monotonicMs());
  };
  rotate_->onMove = [this](QPointF g) {
    if (handlePressed_) gesture_.pointerMove(mapFromGlobal(g));
  };
  rotate_->onUp = [this](QPointF g) {
    // Taking the flag and clearing it in one step ignores a release whose press was refused and
    // keeps the closing calls from running twice.
    if (!std::exchange(handlePressed_, false)) return;
    editor_->onScaleRotateUp();
    gesture_.pointerUp(mapFromGlobal(g), Scheduler::instance().monotonicMs());
    editor_->onPointerReleased();
  };

  gesture_.onStart = [this](QPointF p) { editor_->onScaleStart(p); };
  gesture_.onUpdate = [this](const ScaleUpdateDetails& d) { editor_->onScaleUpdate(d); };
  gesture_.onEnd = [this] { editor_->onScaleEnd(); };

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("layerContextMenu"));
  menu_->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 16px 0 8px; }"
                                      "QMenu::icon { padding-left: 8px; }"));
  // The same text as the frame's remove button.
  QAction* removeAction =
      menu_->addAction(pictavo::icon(c.icons.removeElementZone, 20, Qt::black), c.i18n.layerInteraction.remove);
  removeAction->setData(QStringLiteral("remove"));
  connect(removeAction, &QAction::triggered, this, [this] {
    // The index is used up by the choice, so a second trigger without a new opening removes
    // nothing.
    const int i = std::exchange(menuIndex_, -1);
    if (i >= 0) editor_->onRemoveTap(i);
  });
}

// The area between the two bars. In a window shorter than both bars the height is held at 0 rather
// than going negative.
QRectF EditorCanvas::bodyRect() const {
  return QRectF(0, Pictavo::kAppBarHeight, width(),
                std::max(0, height() - Pictavo::kAppBarHeight - Pictavo::kBottomBarHeight));
}

// The index must be valid in the current history step; it is not checked. The geometry is computed
// on each call, so it follows moves and selection changes.
LayerElement EditorCanvas::elementOf(int index) const {
  const Layer& l = editor_->stateManager().current().layers[size_t(index)];
  return layerElement(l, editor_->editorCentre(), l.id == editor_->layerInteractionManager().selectedLayerId);
}

// Each target holds an index, not a layer, and looks the layer up when asked. A step with the same
// number of layers therefore needs no rebuild, even if undo replaced them all; only a changed
// count does.
void EditorCanvas::syncTargets() {
  LayerList& layers = editor_->stateManager().current().layers;
  if (targets_.size() == layers.size()) return;
  // The link holds raw pointers to the targets, so it is emptied before the targets are destroyed.
  link_.clear();
  targets_.clear();
  for (size_t i = 0; i < layers.size(); ++i) {
    auto t = std::make_unique<DeferredTarget>();
    const int index = int(i);
    t->toHandler = [this, index] { return elementOf(index).toCanvas; };
    t->hitTest = [this, index](QPointF local) {
      Layer& l = editor_->stateManager().current().layers[size_t(index)];
      const bool selected = l.id == editor_->layerInteractionManager().selectedLayerId;
      return layerHitLocal(l, elementOf(index), local, editor_->layerInteractionManager().hitDetectionEnabled,
                           selected);
    };
    // Registration follows the layer order, and the hit test runs newest first, so the layer
    // painted on top is found first.
    link_.add(t.get());
    targets_.push_back(std::move(t));
  }
}

// Returns the index of the topmost layer hit, or −1. No ordinary content is passed, so a miss
// yields no target.
int EditorCanvas::layerAt(QPointF pos) {
  syncTargets();
  const DeferredHit hit = hitTestDeferred(link_, pos);
  if (!hit.target) return -1;
  for (size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].get() == hit.target) return int(i);
  return -1;
}

void EditorCanvas::refresh() {
  syncTargets();
  placeFrameButtons();
  update();
}

// Finds the selected layer's index anew and moves the buttons to its frame. While a sub-editor is
// open or the editor is finishing, the index stays −1, which also disables the buttons' handlers.
void EditorCanvas::placeFrameButtons() {
  frameIndex_ = -1;
  const QString& selected = editor_->layerInteractionManager().selectedLayerId;
  const LayerList& layers = editor_->stateManager().current().layers;
  if (!selected.isEmpty() && !editor_->subEditorOpen() && !editor_->isFinishing())
    for (size_t i = 0; i < layers.size(); ++i)
      if (layers[i].id == selected) frameIndex_ = int(i);
  if (frameIndex_ < 0) {
    // A held handle keeps its button (and the pointer's grab) until it is released.
    for (auto* b : {remove_, edit_, rotate_})
      if (!(b == rotate_ && handlePressed_)) b->hide();
    return;
  }
  const LayerElement e = elementOf(frameIndex_);
  const FrameButtonCentres c = frameButtonCentres(e);
  remove_->centreAt(c.remove);
  rotate_->centreAt(c.rotateScale);
  edit_->centreAt(c.edit);
  remove_->show();
  rotate_->show();
  // Only text layers can be edited again, so other layers get just the remove and rotate buttons.
  edit_->setVisible(layers[size_t(frameIndex_)].isText());
  for (auto* b : {remove_, edit_, rotate_}) b->raise();
}

// Starts an animation only when a line's wanted state flips. Repeated calls during a drag with the
// same state return early and leave a running tween alone.
void EditorCanvas::helperLinesChanged() {
  const LayerInteractionManager& m = editor_->layerInteractionManager();
  const auto animate = [this](Tween& t, bool& was, bool now) {
    if (was == now) return;
    was = now;
    const auto tick = [this](double) { update(); };
    if (now) t.forward(kHelperLineMs, tick);
    else t.reverse(kHelperLineMs, tick);
  };
  animate(vLine_, vOn_, m.showHelperLines && m.showVerticalHelperLine);
  animate(hLine_, hOn_, m.showHelperLines && m.showHorizontalHelperLine);
  animate(rLine_, rOn_, m.showHelperLines && m.showRotationHelperLine);
}

// Renders the picture with the step's transform, filters and blur once and reuses the pixmap until
// a part of the key changes, so moving layers does not repeat that work. A new input to the
// rendering must join the key, or a stale picture stays on screen. The returned reference shows
// the new content after the next rendering.
const QPixmap& EditorCanvas::pictureLayer() {
  const QImage& picture = editor_->picture();
  const EditorStateHistory& step = editor_->stateManager().current();
  const QRectF body = bodyRect();
  PictureKey key{step.transformConfigs, step.filters, step.blur, body.size(), devicePixelRatioF(), picture.cacheKey()};
  if (key.same(pictureKey_) && !picturePixmap_.isNull()) return picturePixmap_;
  pictureKey_ = key;
  const qreal dpr = devicePixelRatioF();
  // Rendered in device pixels: a 400 × 700 body at a ratio of 2 gives an 800 × 1400 image. Setting
  // the ratio on the pixmap below makes it draw at 400 × 700 again.
  QImage out((body.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined content, so it is cleared even when nothing gets painted into it.
  out.fill(Qt::transparent);
  if (!picture.isNull() && !body.isEmpty()) {
    QPainter p(&out);
    paintStepPicture(p, editor_->captureContent(), QTransform::fromScale(dpr, dpr));
  }
  picturePixmap_ = QPixmap::fromImage(out);
  picturePixmap_.setDevicePixelRatio(dpr);
  return picturePixmap_;
}

void EditorCanvas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect dirty = e->rect();
  p.fillRect(dirty, Qt::black);
  const QRectF body = bodyRect();
  if (editor_->imageFailed()) {
    paintFailure(p);
  } else if (editor_->imageDecoded() && !editor_->picture().isNull()) {
    const QPixmap& pm = pictureLayer();
    p.drawPixmap(body.topLeft(), pm);
    picturePainted_ = true;
    // The crop overlay: in the configured background colour (transparent here) outside the picture.
    const QRgb shade = editor_->configs().imageEditorTheme.background;
    if (qAlpha(shade) > 0 && editor_->imageInfos()) {
      const EditorStateHistory& step = editor_->stateManager().current();
      CropLayerPainter painter;
      const QSizeF ds = editor_->sizesManager().decodedImageSize;
      // Without a transform the whole picture counts as the crop: 4000 × 3000 gives about 1.33.
      // Otherwise the crop rectangle decides, so 300 × 400 gives 0.75.
      painter.cropRatio = step.transformConfigs.isEmpty() ? ds.width() / ds.height()
                                                          : step.transformConfigs.cropRect.width() /
                                                                step.transformConfigs.cropRect.height();
      const RotateAngleSide side = getRotateAngleSide(step.transformConfigs.angle);
      painter.isQuarterTurned = side == RotateAngleSide::left || side == RotateAngleSide::right;
      painter.backgroundColor = shade;
      painter.opacity = editor_->configs().imageEditorTheme.editorCropOverlayOpacity;
      p.save();
      // The overlay painter gets only a size and draws from the origin, so the origin is moved to
      // the body's corner.
      p.translate(body.topLeft());
      painter.paint(p, body.size());
      p.restore();
    }
  }

  const LayerList& layers = editor_->stateManager().current().layers;
  const QString& selected = editor_->layerInteractionManager().selectedLayerId;
  const bool frames = !editor_->subEditorOpen() && !editor_->isFinishing();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // List order is painting order, with the last layer on top; layerAt() relies on the same order.
  // Layers outside the dirty area are skipped.
  for (size_t i = 0; i < layers.size(); ++i) {
    const bool isSelected = layers[i].id == selected;
    const LayerElement el = layerElement(layers[i], editor_->editorCentre(), isSelected);
    if (!el.canvasBounds().intersects(dirty)) continue;
    paintLayerElement(p, layers[i], el);
    if (isSelected && frames) paintSelectionBorder(p, el, editor_->configs().imageEditorTheme.layerInteraction);
  }
  if (!editor_->isFinishing()) paintHelperLines(p);
  // The remove corner appears only while a layer is held.
  if (editor_->activeLayerIndex() >= 0 && !editor_->isFinishing()) paintRemoveArea(p);
}

// A line needs its configuration switch and a tween value above 0, so a line being switched off
// stays visible while it shrinks. The widths grow evenly to both sides of the centre.
void EditorCanvas::paintHelperLines(QPainter& p) {
  const LayerInteractionManager& m = editor_->layerInteractionManager();
  const HelperLineTheme& t = editor_->configs().imageEditorTheme.helperLine;
  const HelperLines& on = editor_->configs().helperLines;
  const QPointF c = editor_->editorCentre();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double v = vLine_.value() * kHelperLineWidth, h = hLine_.value() * kHelperLineWidth,
               r = rLine_.value() * kHelperLineWidth;
  if (on.showVerticalLine && v > 0) p.fillRect(QRectF(c.x() - v / 2, 0, v, height()), QColor::fromRgba(t.verticalColor));
  if (on.showHorizontalLine && h > 0)
    p.fillRect(QRectF(0, c.y() - h / 2, width(), h), QColor::fromRgba(t.horizontalColor));
  if (on.showRotateLine && r > 0) {
    p.translate(m.rotationLineX, m.rotationLineY);
    // The angle is kept in radians and QPainter takes degrees. The line reaches one canvas height
    // to each side of its pivot.
    p.rotate(m.rotationLineAngle * 180 / M_PI);
    p.fillRect(QRectF(-r / 2, -height(), r, 2.0 * height()), QColor::fromRgba(t.rotateColor));
  }
  p.restore();
}

void EditorCanvas::paintRemoveArea(QPainter& p) {
  const ThemeLayerInteraction& t = editor_->configs().imageEditorTheme.layerInteraction;
  const bool hover = editor_->layerInteractionManager().hoverRemoveArea;
  const QRectF r = removeAreaRect();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The bottom-right corner is rounded with radius 100: a quarter disc on a 56 box.
  QPainterPath path;
  path.moveTo(r.topLeft());
  path.lineTo(r.topRight());
  // The arc's circle is centred on the box's top-left corner. For a 56 box at (0, 0) it runs from
  // (56, 0) clockwise to (0, 56), since negative sweeps go clockwise in Qt; closing the path
  // returns to the corner.
  path.arcTo(QRectF(r.left() - r.width(), r.top() - r.height(), 2 * r.width(), 2 * r.height()), 0, -90);
  path.closeSubpath();
  p.fillPath(path, QColor::fromRgba(hover ? t.removeAreaBackgroundActive : t.removeAreaBackgroundInactive));
  // In a 56 box the 28 icon starts at (16, 21), nearer the rounded side's box edges than the
  // corner at the origin.
  p.drawPixmap(QPointF(r.right() - 12 - 28, r.bottom() - 7 - 28),
               iconPixmap(editor_->configs().icons.removeElementZone, 28, Qt::white));
  p.restore();
}

void EditorCanvas::paintFailure(QPainter& p) {
  const QRectF body = bodyRect();
  const QString text = editor_->configs().i18n.imageReadFailed;
  p.save();
  // The 48 icon spans 44 above to 4 below the centre; the text starts 12 below it, which leaves a
  // gap of 8.
  p.drawPixmap(QPointF(body.center().x() - 24, body.center().y() - 44),
               iconPixmap(QStringLiteral("broken_image"), 48, QColor(255, 255, 255, 150)));
  QFont f = font();
  f.setPixelSize(16);
  p.setFont(f);
  p.setPen(QColor(255, 255, 255, 200));
  p.drawText(QRectF(body.left(), body.center().y() + 12, body.width(), 28), Qt::AlignCenter, text);
  p.restore();
}

// ---- pointer -------------------------------------------------------------------------------------------

void EditorCanvas::mousePressEvent(QMouseEvent* e) {
  const QPointF pos = e->position();
  // The layers ignore the pointer while one is held (the running gesture keeps it).
  const int layer = editor_->activeLayerIndex() < 0 ? layerAt(pos) : -1;
  // A right press alone only remembers its layer; the menu opens on release.
  if (e->buttons() == Qt::RightButton) {
    secondaryLayer_ = layer;
    return;
  }
  if (e->button() != Qt::LeftButton && !(e->buttons() & Qt::LeftButton)) return;
  // One gesture at a time: a press during a running one, the rotate handle's included, changes
  // nothing.
  if (gesture_.isDown()) return;
  pressLayer_ = layer;
  // The editor hears of the layer before the recogniser gets the press, so a gesture start finds
  // it already told.
  if (layer >= 0) editor_->onLayerTapDown(layer);
  gesture_.pointerDown(pos, Scheduler::instance().monotonicMs());
}

void EditorCanvas::mouseMoveEvent(QMouseEvent* e) {
  const QPointF pos = e->position();
  // A running gesture gets every move first; the hover test below runs only with no button pressed
  // and no layer held.
  if (gesture_.isDown()) {
    gesture_.pointerMove(pos);
    return;
  }
  if (e->buttons() != Qt::NoButton || editor_->activeLayerIndex() >= 0) return;
  // Hover: the move cursor over a layer (over a stroke itself for painting layers).
  cursor_.setCursor(layerAt(pos) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void EditorCanvas::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF pos = e->position();
  if (e->button() == Qt::RightButton && !gesture_.isDown()) {
    const int layer = std::exchange(secondaryLayer_, -1);
    // The menu needs press and release on the same layer, so sliding off before releasing cancels
    // it.
    if (layer >= 0 && layer == layerAt(pos)) openContextMenu(layer, e->globalPosition().toPoint());
    return;
  }
  if (e->button() != Qt::LeftButton || !gesture_.isDown()) return;
  const int layer = std::exchange(pressLayer_, -1);
  // The order is fixed: the layer's release, then the recogniser's end, then a tap if it judged
  // the press to be one, and onPointerReleased() last. A tap that began on no layer counts as a
  // tap on the body.
  if (layer >= 0) editor_->onLayerTapUp(layer);
  const bool tap = gesture_.pointerUp(pos, Scheduler::instance().monotonicMs());
  if (tap) {
    if (layer >= 0) editor_->onLayerTap(layer);
    else editor_->onBodyTap();
  }
  editor_->onPointerReleased();
}

// The wheel goes to the editor only while a layer is held; otherwise the event is ignored so that
// Qt offers it to the parent.
void EditorCanvas::wheelEvent(QWheelEvent* e) {
  if (editor_->activeLayerIndex() >= 0) {
    editor_->onMouseWheel(*e);
    e->accept();
    return;
  }
  e->ignore();
}

void EditorCanvas::leaveEvent(QEvent*) {
  // Leaving clears a stroke's hover hit.
  for (Layer& l : editor_->stateManager().current().layers)
    if (PaintingLayerData* d = l.paintingData()) d->item.hit = false;
  cursor_.setCursor(Qt::ArrowCursor);
}

void EditorCanvas::openContextMenu(int index, QPoint globalPos) {
  // popup() returns at once, so the index waits here for the menu's action. Dismissing the menu
  // leaves it set, and the next opening overwrites it.
  menuIndex_ = index;
  menu_->popup(globalPos);
}

}  // namespace pictavo
