/*
 * Runs the image editor's main page: it lays out the canvas and bars, turns pointer and key input
 * into layer changes, opens tool pages above itself and hands the finished picture to its owner.
 * Layers are edited in place in the current history step while tempLayer_ keeps the state before
 * the press, and updateTempLayer commits the pair as a new step. Tools are coroutines that wait
 * for their page's result and then record it through addHistory or updateTempLayer. Since the
 * editor may be destroyed during a wait, they hold a QPointer to it and test that before touching
 * members. The flags subEditorOpen_, sheet_, isFinishing_ and popping_ and the index
 * activeLayerIndex_ decide which input is accepted.
 */
#include "pictavo/page/pictavo.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <exception>

#include "pictavo/model/layer_transform.h"
#include "pictavo/model/transformed_content.h"
#include "pictavo/page/bottom_sheet.h"
#include "pictavo/page/controls.h"
#include "pictavo/page/editor_bars.h"
#include "pictavo/page/editor_canvas.h"
#include "pictavo/page/loading_dialog.h"
#include "pictavo/page/tool_registry.h"
#include "utils/log.h"

namespace pictavo {

// Every key event of the program passes the editor first while the editor exists.
class PictavoKeyFilter : public QObject {
 public:
  // The filter sits on the application object, so it sees the events of all widgets, not just the
  // editor's children. The editor is its parent, but the editor's destructor deletes it
  // explicitly.
  explicit PictavoKeyFilter(Pictavo* editor) : QObject(editor), editor_(editor) { qApp->installEventFilter(this); }

 protected:
  // Returning true stops the event before its receiver sees it. Receivers that are not widgets are
  // skipped because handleKeyEvent casts the receiver to QWidget. ShortcutOverride is passed on
  // too: Qt sends it ahead of the key press, and accepting it keeps the key from being consumed as
  // a shortcut. Exceptions end here because Qt does not support throwing out of an event handler.
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride) return false;
    if (!watched->isWidgetType()) return false;
    try {
      return editor_->handleKeyEvent(watched, static_cast<QKeyEvent*>(e));
    } catch (const std::exception& ex) {
      log::error("image editor key failed: ", ex);
      return false;
    }
  }

 private:
  Pictavo* editor_;
};

// A short message in the middle of the page that goes away by itself.
class EditorMessage : public QLabel {
 public:
  explicit EditorMessage(QWidget* parent) : QLabel(parent), timer_(Scheduler::instance()) {
    setObjectName(QStringLiteral("editorMessage"));
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0,0,0,200); border-radius: 10px;"
                                 " padding: 14px 22px; font-size: 15px; }"));
    // The label lies over the canvas, so presses must pass through it to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }
  void showText(const QString& text) {
    setText(text);
    setAccessibleName(text);
    // The size must follow the new text before place() runs, because centring uses the label's own
    // width and height. In a page 1000 wide, a label 200 wide goes to x = 400.
    adjustSize();
    place();
    show();
    raise();
    timer_.start(2000, [this] { hide(); });
  }
  void place() {
    if (parentWidget()) move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
  }

 private:
  Timer timer_;
};

namespace {

// A finished task for callers that must await something although the editor has gone; see onDone
// in openCropRotateEditor.
QCoro::Task<> nothing() { co_return; }

}  // namespace

// ---- construction -------------------------------------------------------------------------------------

Pictavo* Pictavo::file(const QString& path, PictavoCallbacks callbacks, PictavoConfigs configs, QWidget* parent) {
  EditorImage image;
  image.file = path;
  return new Pictavo(std::move(image), std::move(callbacks), std::move(configs), parent);
}

Pictavo* Pictavo::memory(QByteArray bytes, PictavoCallbacks callbacks, PictavoConfigs configs, QWidget* parent) {
  EditorImage image;
  image.byteArray = std::move(bytes);
  return new Pictavo(std::move(image), std::move(callbacks), std::move(configs), parent);
}

// Members are initialised in the order of their declaration, not in the order written here. theme_
// and stateManager_ read configs_, so configs_ has to stay declared before them; the parameter
// itself has been moved from by then.
Pictavo::Pictavo(EditorImage image, PictavoCallbacks callbacks, PictavoConfigs configs, QWidget* parent)
    : QWidget(parent),
      configs_(std::move(configs)),
      callbacks_(std::move(callbacks)),
      theme_(effectiveTheme(configs_)),
      editorImage_(std::move(image)),
      stateManager_(configs_.stateHistoryConfigs.stateHistoryLimit),
      popScope_([this] { return canPop(); },
                [this](bool didPop) {
                  // A refused pop with recorded steps asks the user instead. The returned task is
                  // dropped on purpose-free terms: a QCoro task starts at once and runs on without
                  // being awaited.
                  if (!didPop && stateManager_.historyPosition > 0 && !isFinishing_) closeWarning();
                }) {
  // The style sheet below selects by this name, which keeps the black background to the page
  // itself and off its children. WA_StyledBackground is what makes a plain QWidget subclass paint
  // that background.
  setObjectName(QStringLiteral("Pictavo"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#Pictavo { background: black; }"));
  // It holds the keyboard between its controls (after a sheet or a dialog, on a click on the picture)
  // but is no Tab stop of its own: a stop on the bare page shows nothing.
  setFocusPolicy(Qt::ClickFocus);
  // The capture controller starts its workers at once; they live as long as the page.
  screenshot_ = std::make_unique<ContentRecorderController>(configs_);
  desktopInteractionManager_.rebuild = [this] { rebuild(); };
  layerInteractionManager_.scaleDebounce.emplace(LayerInteractionManager::kScaleDebounceMs);
  // Desktop machines do not vibrate: canVibrate stays false.
  sizesManager_.appBarHeight = kAppBarHeight;
  sizesManager_.bottomBarHeight = kBottomBarHeight;
  resizeDetector_ = std::make_unique<ScreenResizeDetector>([this](ResizeEvent e) { onResizeUpdate(e); },
                                                           [this](ResizeEvent) { decodeImage(); });
  // Creation order is stacking order: siblings made later lie above earlier ones, so the bars
  // cover the canvas and the message covers them all.
  canvas_ = new EditorCanvas(this);
  appBar_ = new EditorAppBar(this);
  bottomBar_ = new EditorBottomBar(this);
  message_ = new EditorMessage(this);
  keyFilter_ = new PictavoKeyFilter(this);
}

Pictavo::~Pictavo() {
  // The filter goes first, so that no key event can reach an editor that is partly torn down. Left
  // to the parent's cleanup, it would still be installed while the members are being destroyed.
  delete keyFilter_;
  keyFilter_ = nullptr;
  screenshot_->destroy();
  if (layerInteractionManager_.scaleDebounce) layerInteractionManager_.scaleDebounce->dispose();
  resizeDetector_->dispose();
  // Waits on the page's signals end; each waiter finds the editor gone.
  subEditorClosed_.complete(false);
  imageDecodedSignal_.complete(false);
}

QWidget* Pictavo::closeWarningDialog() const { return closeWarning_; }

// The pointer leads into the layer list of the current step, so it must not be kept across
// anything that adds, removes or switches steps. It is null when no layer is held (index -1) and
// also when the index no longer fits the list, as after a removal.
Layer* Pictavo::activeLayer() {
  LayerList& layers = stateManager_.current().layers;
  if (activeLayerIndex_ < 0 || activeLayerIndex_ >= int(layers.size())) return nullptr;
  return &layers[size_t(activeLayerIndex_)];
}

QPointF Pictavo::editorCentre() const {
  return QPointF(sizesManager_.editorSize.width() / 2, sizesManager_.appBarHeight + sizesManager_.editorCenterY());
}

// ---- layout ---------------------------------------------------------------------------------------------

void Pictavo::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  // The sizes are stored before resizeDetector_ is told of the layout, because the measuring it
  // can trigger reads bodySize. A page lower than the two bars together gets a body height of 0,
  // never a negative one. The canvas spans the whole page, underneath the bars.
  sizesManager_.editorSize = QSizeF(w, h);
  sizesManager_.bodySize = QSizeF(w, std::max(0, h - kAppBarHeight - kBottomBarHeight));
  canvas_->setGeometry(rect());
  appBar_->setGeometry(0, 0, w, kAppBarHeight);
  bottomBar_->setGeometry(0, h - kBottomBarHeight, w, kBottomBarHeight);
  if (subEditor_) subEditor_->setGeometry(rect());
  message_->place();
  resizeDetector_->layout(QSizeF(w, h));
  rebuild();
}

void Pictavo::showEvent(QShowEvent*) {
  // The page takes the keyboard itself; Tab then walks its controls.
  if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
}

void Pictavo::onResizeUpdate(ResizeEvent e) {
  // Layers live in the body, so the bars are taken off both heights before the positions are
  // recalculated. With bars of 100 in total, a change from 800x600 to 800x700 counts as 800x500 to
  // 800x600. The whole history is passed, so that undoing after a resize does not bring back
  // positions of the old size.
  const QSizeF bars(0, kAppBarHeight + kBottomBarHeight);
  sizesManager_.recalculateLayerPosition(stateManager_.stateHistory, e.oldSize - bars, e.newSize - bars);
  // measureArea takes its width from here, so this has to be set before decodeImage below.
  sizesManager_.lastScreenSize = e.newSize;
  // The first layout measures at once, so the picture shows in the first frames.
  if (!imageDecoded_ && !imageFailed_) decodeImage();
}

QSizeF Pictavo::measureArea() const {
  return QSizeF(sizesManager_.lastScreenSize.width(), sizesManager_.bodySize.height());
}

// The bytes are decoded once and kept in picture_; later calls only measure that picture again.
// The measurement uses the given transform, or that of the current step when none is given; a crop
// passes its own because its step is not recorded yet. Without a usable area the call returns and
// a later layout tries again. A failure is final: imageFailed_ turns every later call away at the
// top.
void Pictavo::decodeImage(std::optional<TransformConfigs> transform) {
  if (imageFailed_) return;
  const QSizeF area = measureArea();
  if (area.width() <= 0 || area.height() <= 0) return;
  try {
    if (picture_.isNull()) picture_ = decodePicture(editorImage_.safeByteArray(true));
    const TransformConfigs t = transform ? *transform : stateManager_.current().transformConfigs;
    imageInfos_ = imageInfosFor(picture_.size(), t, area);
    // Set by the first measurement only, while decodedImageSize below follows each new one.
    if (!sizesManager_.rawImageSize) sizesManager_.rawImageSize = imageInfos_->rawSize;
    sizesManager_.decodedImageSize = imageInfos_->renderedSize;
    imageDecoded_ = true;
    imageDecodedSignal_.complete(true);
  } catch (const std::exception& e) {
    log::error("image editor: the picture cannot be read: ", e);
    imageFailed_ = true;
    picture_ = QImage();
    // The crop tool waiting for the measurement learns that none comes.
    imageDecodedSignal_.complete(false);
  }
  rebuild();
}

void Pictavo::setControlsCovered(bool covered) {
  // Beneath a tool page or the emoji sheet the editor's own controls take neither the focus nor a key.
  appBar_->setEnabled(!covered);
  bottomBar_->setEnabled(!covered);
}

// True while a tool page, the emoji sheet or the finishing run has taken over; undo and redo
// refuse to act then.
bool Pictavo::covered() const { return subEditorOpen_ || sheet_ || isFinishing_; }

void Pictavo::rebuild() {
  // Index 0 is a held layer too; only -1 means that none is held. The bars disappear for as long
  // as the hold lasts.
  const bool held = activeLayerIndex_ >= 0;
  appBar_->setVisible(!held);
  bottomBar_->setVisible(!held);
  appBar_->refresh();
  bottomBar_->refresh();
  canvas_->refresh();
}

// ---- history ----------------------------------------------------------------------------------------------

void Pictavo::checkInteractiveViewer() {
  // The picture can be moved and zoomed only while no layer is held or selected, otherwise a drag
  // would be claimed by both the picture and the layer. The answer is computed at the moment of
  // the call, so a change of either field takes effect here only when this runs again.
  viewer_.setEnableInteraction(activeLayerIndex_ == -1 && layerInteractionManager_.selectedLayerId.isEmpty());
}

void Pictavo::clearSelection() {
  layerInteractionManager_.selectedLayerId.clear();
  checkInteractiveViewer();
}

CaptureContent Pictavo::captureContent() const {
  CaptureContent c;
  c.source = picture_;
  c.step = stateManager_.current();
  c.bodySize = sizesManager_.bodySize;
  // Measured anew from the step's own transform instead of reusing imageInfos_, which may have
  // been taken under a different transform. The capture is thus consistent within itself.
  c.infos = imageInfosFor(picture_.size(), c.step.transformConfigs, measureArea());
  return c;
}

void Pictavo::takeScreenshot() {
  if (picture_.isNull()) decodeImage();
  if (picture_.isNull() || sizesManager_.bodySize.isEmpty()) {
    // Nothing to capture: the step's entry is marked broken, so the entries keep their steps.
    ContentRecorderController::addEmptyScreenshot(stateManager_.screenshots);
    return;
  }
  // The model is copied now; the workers render it, never the screen.
  screenshot_->captureImage(captureContent(), stateManager_.screenshots);
}

void Pictavo::addHistory(AddHistory args) {
  // The state manager answers when the new step wants its capture. While a tool page is open, a
  // capture owed until closing is left to finishSubEditor, which finds pendingHeroScreenshot set.
  // With no page open nobody would come back for it, so the flag is cleared and the capture taken
  // here; a flag left standing would make the next closing tool capture again.
  const StepCapture owed = stateManager_.addHistory(std::move(args));
  // A capture owed until the tool's page has gone is taken now when the page is gone already.
  if (owed == StepCapture::whenToolClosed && !subEditorOpen_) stateManager_.pendingHeroScreenshot = false;
  if (owed == StepCapture::now || (owed == StepCapture::whenToolClosed && !subEditorOpen_)) takeScreenshot();
}

void Pictavo::addLayer(Layer layer, bool blockCaptureScreenshot, bool blockSelectLayer) {
  clearSelection();
  AddHistory a;
  a.newLayer = std::move(layer);
  a.blockCaptureScreenshot = blockCaptureScreenshot;
  // The id is read before the arguments are moved away, since it is needed afterwards for the
  // selection.
  const QString id = a.newLayer->id;
  addHistory(std::move(a));
  if (!blockSelectLayer && configs_.layerInteraction.initialSelected) layerInteractionManager_.selectedLayerId = id;
  rebuild();
}

void Pictavo::removeLayer(int index, const Layer* layer) {
  // tempLayer_ goes along because a layer dragged to the remove area has already been changed in
  // place, and the copy holds its state before the drag.
  if (stateManager_.removeLayer(index, layer, tempLayer_) == StepCapture::now) takeScreenshot();
  rebuild();
}

void Pictavo::undoAction() {
  if (covered() || !stateManager_.canUndo()) return;
  // The selected id may belong to no layer of the step being moved to, so the selection goes
  // first.
  clearSelection();
  stateManager_.undo();
  // Steps can differ in crop or rotation, so the picture is measured again under the transform of
  // the step just reached.
  decodeImage(stateManager_.current().transformConfigs);
  rebuild();
}

void Pictavo::redoAction() {
  if (covered() || !stateManager_.canRedo()) return;
  clearSelection();
  stateManager_.redo();
  decodeImage(stateManager_.current().transformConfigs);
  rebuild();
}

void Pictavo::setTempLayer(const Layer& layer) { tempLayer_ = LayerCopyManager::copyLayer(layer); }

void Pictavo::updateTempLayer() {
  // The layer was already changed in place in the current step, so this copy is the one record of
  // how it looked before. The copy is dropped after the commit, so that the same change cannot be
  // committed twice; without a copy nothing happens.
  if (!tempLayer_) return;
  if (stateManager_.commitTempLayer(*tempLayer_) == StepCapture::now) takeScreenshot();
  clearSelection();
  tempLayer_.reset();
  canvas_->refresh();
}

// ---- layer handlers ----------------------------------------------------------------------------------------

void Pictavo::onLayerTapDown(int index) {
  const LayerList& layers = stateManager_.current().layers;
  if (index < 0 || index >= int(layers.size())) return;
  activeLayerIndex_ = index;
  setTempLayer(layers[size_t(index)]);
  // Tells onScaleStart to keep this copy instead of taking a newer one. If a wheel turn takes the
  // scale from 1.0 to 1.2 before the drag begins, the copy still says 1.0, and the turn and the
  // drag become one step.
  tempTakenThisPress_ = true;
  heldChanged_ = false;
  checkInteractiveViewer();
  rebuild();
}

void Pictavo::onLayerTapUp(int index) {
  if (layerInteractionManager_.hoverRemoveArea) {
    removeLayer(index);
    // The removal is a step of its own; without this, onPointerReleased would also commit the copy
    // of a layer that has been removed.
    heldChanged_ = false;
  }
  activeLayerIndex_ = -1;
  checkInteractiveViewer();
  rebuild();
}

void Pictavo::onLayerTap(int index) {
  const LayerList& layers = stateManager_.current().layers;
  if (index < 0 || index >= int(layers.size())) return;
  QString& selected = layerInteractionManager_.selectedLayerId;
  const QString& id = layers[size_t(index)].id;
  // Tapping the selected layer again deselects it; tapping another one moves the selection there.
  selected = selected == id ? QString() : id;
  checkInteractiveViewer();
  rebuild();
}

void Pictavo::onRemoveTap(int index) {
  const LayerList& layers = stateManager_.current().layers;
  if (index < 0 || index >= int(layers.size())) return;
  // Copied because removeLayer works on the very list that a reference would point into.
  const Layer layer = layers[size_t(index)];
  removeLayer(index, &layer);
}

void Pictavo::onEditTap(int index) { editTextLayer(index); }

void Pictavo::onScaleRotateDown(int index, QSizeF layerSize) {
  const LayerList& layers = stateManager_.current().layers;
  if (index < 0 || index >= int(layers.size())) return;
  activeLayerIndex_ = index;
  // A set handleLayerSize also marks the gesture as a drag of the handle: onScaleUpdate takes its
  // other branch until onScaleRotateUp resets it.
  layerInteractionManager_.handleLayerSize = layerSize;
  layerInteractionManager_.handleLayerScale = layers[size_t(index)].scale;
  // The state before the handle moves it (a wheel turn without a move is recorded against it too).
  setTempLayer(layers[size_t(index)]);
  tempTakenThisPress_ = true;
  heldChanged_ = false;
  checkInteractiveViewer();
  rebuild();
}

void Pictavo::onScaleRotateUp() {
  layerInteractionManager_.handleLayerSize.reset();
  layerInteractionManager_.handleLayerScale.reset();
  activeLayerIndex_ = -1;
  checkInteractiveViewer();
  rebuild();
}

void Pictavo::onBodyTap() {
  if (layerInteractionManager_.selectedLayerId.isEmpty()) return;
  clearSelection();
  rebuild();
}

void Pictavo::onScaleStart(QPointF focalPoint) {
  LayerInteractionManager& m = layerInteractionManager_;
  m.snapPointerX = focalPoint.x();
  m.snapPointerY = focalPoint.y();
  Layer* layer = activeLayer();
  if (!layer) return;
  if (!m.selectedLayerId.isEmpty() && m.selectedLayerId != layer->id) clearSelection();
  // The copy taken when the pointer went down is the state before this press.
  if (!tempTakenThisPress_ || !tempLayer_ || tempLayer_->id != layer->id) setTempLayer(*layer);
  m.startGesture(*layer, focalPoint);
  canvas_->helperLinesChanged();
  rebuild();
}

void Pictavo::onScaleUpdate(const ScaleUpdateDetails& d) {
  Layer* layer = activeLayer();
  if (!layer) return;
  LayerInteractionManager& m = layerInteractionManager_;
  // Remembered so that the canvas is told about the helper lines only when one of them has
  // switched on or off during this update.
  const bool v = m.showVerticalHelperLine, h = m.showHorizontalHelperLine, r = m.showRotationHelperLine;
  const double zoom = viewer_.scaleFactor();
  // Without the handle, one pointer moves the layer and two scale and rotate it; more than two
  // change nothing. The layer is altered directly in the current step, and the history entry
  // follows only in onScaleEnd.
  if (!m.handleLayerSize) {
    m.hitDetectionEnabled = false;
    if (d.pointerCount == 1)
      m.calculateMovement(*layer, d, EditorCanvas::removeAreaRect(), [this](bool) { canvas_->update(); }, zoom);
    else if (d.pointerCount == 2)
      m.calculateScaleRotate(*layer, configs_, d, editorCentre(), zoom);
  } else {
    m.calculateInteractiveButtonScaleRotate(*layer, configs_, d.focalPoint, viewer_.offset(), editorCentre(), zoom);
  }
  if (v != m.showVerticalHelperLine || h != m.showHorizontalHelperLine || r != m.showRotationHelperLine)
    canvas_->helperLinesChanged();
  canvas_->refresh();
}

void Pictavo::onScaleEnd() {
  LayerInteractionManager& m = layerInteractionManager_;
  // Above the remove area nothing is committed, because releasing there removes the layer, and
  // that is recorded by removeLayer. Otherwise the whole gesture becomes one step, and
  // heldChanged_ is cleared so that the release does not record it a second time.
  if (!m.hoverRemoveArea && tempLayer_) {
    updateTempLayer();
    heldChanged_ = false;
  }
  m.onScaleEnd();
  canvas_->helperLinesChanged();
  rebuild();
}

void Pictavo::onPointerReleased() {
  // A key or wheel change of a layer held without moving is a step of its own.
  if (heldChanged_ && tempLayer_) updateTempLayer();
  // Everything that belongs to one press ends here. A plain tap reaches this point with an
  // unchanged copy, which is dropped without making a step.
  heldChanged_ = false;
  tempTakenThisPress_ = false;
  tempLayer_.reset();
}

void Pictavo::onMouseWheel(const QWheelEvent& e) {
  // Only marks the change. It is recorded at the end of the gesture or on release, so several
  // wheel notches during one press make a single step.
  if (desktopInteractionManager_.mouseScroll(e, activeLayer())) heldChanged_ = true;
}

// ---- keys ---------------------------------------------------------------------------------------------------

bool Pictavo::handleKeyEvent(QObject* receiver, QKeyEvent* e) {
  // Returning false lets the key go on to its receiver, true swallows it. The checks run from the
  // strongest claim to the weakest: finishing, the sheet, a held layer, then the open warning or
  // tool. An accepted key acts on KeyPress alone: for an undo key the ShortcutOverride is
  // accepted, the press performs the undo and the release is merely swallowed.
  if (popping_ || !isVisible()) return false;
  auto* w = static_cast<QWidget*>(receiver);
  // Keys of this editor's window only; a dialog or window above it has its own keys.
  if (w->window() != window() || QApplication::activePopupWidget()) return false;
  // isAncestorOf is false for the widget itself, hence the separate comparison.
  const bool inside = w == this || isAncestorOf(w);
  using A = DesktopInteractionManager::KeyAction;
  const A action = DesktopInteractionManager::keyAction(*e);
  const bool ours = action == A::escape || action == A::undo || action == A::redo;

  if (isFinishing_) {
    // No key changes anything while done runs, and nothing may close the editor under its dialog.
    if (inside || ours) {
      e->accept();
      return true;
    }
    return false;
  }
  if (sheet_) {
    // Other keys go on to the focused widget, so the sheet's content can still be typed into and
    // navigated.
    if (action != A::escape) return false;
    e->accept();
    if (e->type() == QEvent::KeyPress) sheet_->closeWith(std::nullopt);
    return true;
  }
  if (!keyHandlerRegistered_ || action == A::none) return false;
  if (ours && activeLayerIndex_ >= 0) {
    // A layer is held: undoing under it, or a warning taking the pointer from it, would leave the
    // gesture on another step. Nothing happens until it is released.
    e->accept();
    return true;
  }

  // Escape is wanted with a tool open too, where it asks the tool to close; undo and redo are not,
  // since they would change the steps beneath it. The remaining actions work on a held layer, and
  // without one the key stays available to whatever has the focus.
  bool wanted = false;
  switch (action) {
    case A::escape: wanted = !closeWarningOpen_; break;
    case A::undo:
    case A::redo: wanted = !closeWarningOpen_ && !subEditorOpen_; break;
    default: wanted = activeLayer() != nullptr; break;
  }
  if (!wanted) return false;
  e->accept();
  if (e->type() != QEvent::KeyPress) return true;
  // The result says which action was carried out. Zooming and rotating alter the held layer in
  // place, so they are marked for onPointerReleased to record.
  const A done = desktopInteractionManager_.onKey(*e, activeLayer(), [this] { onEscape(); },
                                                  [this](bool redo) { onUndoRedo(redo); });
  if (done == A::zoomIn || done == A::zoomOut || done == A::rotateLeft || done == A::rotateRight) heldChanged_ = true;
  return true;
}

void Pictavo::onEscape() {
  if (closeWarningOpen_) return;
  if (subEditorOpen_) {
    if (subEditor_) subEditor_->requestClose();
    return;
  }
  closeEditor();
}

void Pictavo::onUndoRedo(bool redo) {
  if (closeWarningOpen_ || subEditorOpen_) return;
  if (redo) redoAction();
  else undoAction();
}

// ---- closing --------------------------------------------------------------------------------------------------

bool Pictavo::canPop() const { return stateManager_.historyPosition == 0 || isFinishing_ || imageFailed_; }

void Pictavo::popNow() {
  // The exchange lets only the first call through, so the page is never popped or deleted twice.
  // An owner that supplied popPage_ takes over the removal; otherwise the page hides and is
  // deleted later, because callers further up the stack may still be running inside it.
  if (std::exchange(popping_, true)) return;
  if (popPage_) {
    popPage_();
    return;
  }
  hide();
  deleteLater();
}

void Pictavo::closeEditor() {
  // Escape closes an open tool first (onEscape); the editor beneath it does not leave.
  if (popping_ || closeWarningOpen_ || subEditorOpen_ || sheet_) return;
  // With nothing recorded, or a picture that could not be read, the page leaves without asking.
  if (stateManager_.historyPosition > 0 && !isFinishing_ && !imageFailed_) {
    closeWarning();
    return;
  }
  popScope_.attemptPop([this] { popNow(); });
}

QCoro::Task<> Pictavo::closeWarning() {
  if (closeWarningOpen_ || popping_) co_return;
  closeWarningOpen_ = true;
  QPointer<Pictavo> self = this;
  // Shared between the button's handler and this coroutine, so that the answer outlives the
  // dialog.
  auto confirmed = std::make_shared<bool>(false);
  const I18nVarious& t = configs_.i18n.various;
  QList<AdaptiveDialogAction> actions = {
      {t.closeEditorWarningCancelBtn, [](AdaptiveDialog& d) { d.closeWith(QStringLiteral("Cancel")); }},
      {t.closeEditorWarningConfirmBtn,
       [self, confirmed](AdaptiveDialog& d) {
         *confirmed = true;
         // Position 0 is what makes canPop agree, so the attemptPop after the wait goes through
         // instead of raising the warning again.
         if (self) self->stateManager_.historyPosition = 0;
         d.closeWith(QStringLiteral("OK"));
       }},
  };
  auto* dialog = new AdaptiveDialog(this, t.closeEditorWarningTitle, t.closeEditorWarningMessage, std::move(actions),
                                    configs_.imageEditorTheme.adaptiveDialog);
  dialog->setObjectName(QStringLiteral("closeEditorWarning"));
  closeWarning_ = dialog;
  Completer<bool> closed;
  QObject::connect(dialog, &QDialog::finished, dialog, [closed, dialog]() mutable {
    closed.complete(true);
    dialog->deleteLater();
  });
  // Covers a dialog that is destroyed without having finished, for example along with the editor,
  // its parent. The wait below would otherwise never end.
  QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
  dialog->open();
  co_await closed.wait();
  if (!self) co_return;
  closeWarningOpen_ = false;
  if (*confirmed) popScope_.attemptPop([this] { popNow(); });
}

// ---- tools ---------------------------------------------------------------------------------------------

EditorInitConfigs Pictavo::initConfigs() const {
  const EditorStateHistory& step = stateManager_.current();
  EditorInitConfigs i;
  i.configs = configs_;
  i.callbacks = callbacks_;
  i.mainImageSize = sizesManager_.decodedImageSize;
  i.mainBodySize = sizesManager_.bodySize;
  i.appliedFilters = step.filters;
  i.appliedBlurFactor = step.blur;
  i.transformConfigs = step.transformConfigs;
  i.theme = theme_;
  i.layers = step.layers;
  return i;
}

// Fills only the EditorInitConfigs part, so Init must derive from it; the fields a tool adds keep
// their defaults until the caller sets them.
template <typename Init>
Init Pictavo::toolInitConfigs() const {
  Init i;
  static_cast<EditorInitConfigs&>(i) = initConfigs();
  return i;
}

namespace {

// A tool gets the picture's bytes when the editor holds them, else its file, and the decoded picture
// when there is one.
EditorImage toolImage(const EditorImage& image, const QImage& picture) {
  EditorImage out = image.byteArray ? editorImageFromSource(image.byteArray, std::nullopt)
                                    : editorImageFromSource(std::nullopt, image.file);
  out.decoded = picture;
  return out;
}

}  // namespace

QCoro::Task<std::optional<std::any>> Pictavo::openPage(SubEditorPage* page, int durationMs) {
  if (!page) co_return std::nullopt;
  // This function owns the page from the moment it is passed in, so a page that may not open now
  // is deleted here. The caller gets the same empty result as from a tool that was closed without
  // one.
  if (subEditorOpen_ || sheet_ || isFinishing_ || popping_) {
    page->deleteLater();
    co_return std::nullopt;
  }
  QPointer<Pictavo> self = this;
  QPointer<SubEditorPage> guard = page;
  clearSelection();
  subEditorOpen_ = true;
  // A new signal for each opening, since the one from the previous tool has already been
  // completed.
  subEditorClosed_ = Completer<bool>();
  subEditor_ = page;
  page->setParent(this);
  page->setGeometry(rect());
  auto* fade = new QGraphicsOpacityEffect(page);
  fade->setOpacity(0);
  page->setGraphicsEffect(fade);
  page->show();
  page->raise();
  page->setFocus(Qt::OtherFocusReason);
  rebuild();
  subEditorFade_.forward(
      durationMs,
      [guard, fade](double v) {
        if (guard) fade->setOpacity(v);
      },
      [self, guard] {
        // Once the page is fully shown the effect is dropped, the controls beneath are disabled
        // and only then is the page told that it is open.
        if (!guard) return;
        guard->setGraphicsEffect(nullptr);
        if (self) self->setControlsCovered(true);
        guard->onOpened();
      });
  // The handle is copied into the coroutine, so the wait does not depend on the page staying
  // alive.
  const Completer<std::optional<std::any>> result = page->result();
  std::optional<std::any> value = co_await result.wait();
  if (self) finishSubEditor(guard, durationMs);
  co_return value;
}

void Pictavo::finishSubEditor(QPointer<SubEditorPage> page, int durationMs) {
  // The controls show again as the page fades; they act once it has gone.
  setControlsCovered(false);
  // Runs after the fade-out, or at once when the page has already been deleted. The open flag
  // falls before the signal is completed, so a waiter finds the editor free. A capture put off
  // while the tool was open is made up for here, and the focus returns to the page because the
  // tool that had it is gone.
  const auto closed = [this, page] {
    if (page) {
      page->hide();
      page->deleteLater();
    }
    subEditor_ = nullptr;
    subEditorOpen_ = false;
    subEditorClosed_.complete(true);
    if (stateManager_.pendingHeroScreenshot) {
      stateManager_.pendingHeroScreenshot = false;
      takeScreenshot();
    }
    rebuild();
    setFocus(Qt::OtherFocusReason);
  };
  if (!page) {
    closed();
    return;
  }
  auto* fade = new QGraphicsOpacityEffect(page);
  // Starts from the opacity reached so far: a page closed when its fade-in stood at 0.4 fades from
  // 0.4 instead of flashing to full.
  fade->setOpacity(subEditorFade_.value());
  page->setGraphicsEffect(fade);
  subEditorFade_.reverse(
      durationMs,
      [page, fade](double v) {
        if (page) fade->setOpacity(v);
      },
      closed);
}

// Callers see one empty result for a tool that threw while being built, was refused, was closed
// without a result or outlived the editor. A QCoro task starts at once, so make runs before the
// first wait.
QCoro::Task<std::optional<std::any>> Pictavo::openToolPage(std::function<SubEditorPage*()> make, const char* tool,
                                                           QString key, int durationMs) {
  QPointer<Pictavo> self = this;
  SubEditorPage* page = nullptr;
  try {
    page = make();
  } catch (const std::exception& e) {
    log::error(QString::fromUtf8(tool) + QStringLiteral(" tool failed to open: "), e);
    co_return std::nullopt;
  }
  if (page) page->setObjectName(key);
  QCoro::Task<std::optional<std::any>> opened = openPage(page, durationMs);
  std::optional<std::any> result = co_await std::move(opened);
  if (!self) co_return std::nullopt;
  co_return result;
}

QCoro::Task<> Pictavo::openPaintingEditor() {
  const auto& make = PictavoTools::instance().paint;
  if (!make || imageFailed_) co_return;
  QPointer<Pictavo> self = this;
  QCoro::Task<std::optional<std::any>> opened = openToolPage(
      [&] { return make(toolImage(editorImage_, picture_), toolInitConfigs<PaintEditorInitConfigs>(), this); },
      "paint", QStringLiteral("paintEditorKey"), 150);
  std::optional<std::any> result = co_await std::move(opened);
  if (!self || !result) co_return;
  // The pointer form of any_cast gives null for a value of another type instead of throwing, so an
  // unexpected result is ignored.
  const LayerList* layers = std::any_cast<LayerList>(&*result);
  // Each stroke is added on its own and can be undone on its own. For three strokes the capture is
  // blocked for i = 0 and 1 and allowed for i = 2; none of them gets selected.
  if (!layers || layers->empty()) co_return;
  // One step per stroke; only the last step is captured at once.
  for (size_t i = 0; i < layers->size(); ++i) addLayer((*layers)[i], i + 1 < layers->size(), true);
}

QCoro::Task<> Pictavo::openTextEditor() {
  const auto& make = PictavoTools::instance().text;
  if (!make || imageFailed_) co_return;
  QPointer<Pictavo> self = this;
  QCoro::Task<std::optional<std::any>> opened = openToolPage(
      [&] { return make(configs_, callbacks_, std::nullopt, theme_, this); },
      "text", QStringLiteral("textEditorKey"), 150);
  std::optional<std::any> result = co_await std::move(opened);
  if (!self || !result) co_return;
  const Layer* layer = std::any_cast<Layer>(&*result);
  if (layer && layer->isText()) addLayer(*layer, false, true);
}

QCoro::Task<> Pictavo::applyCropResult(TransformConfigs transform, double fitToScreenFactor) {
  (void)fitToScreenFactor;
  const EditorStateHistory& step = stateManager_.current();
  // Transform, layers and rendered size are copied now: decodeImage overwrites decodedImageSize,
  // and step refers into the history that addHistory is about to extend.
  const TransformConfigs before = step.transformConfigs;
  const LayerList layers = step.layers;
  const QSizeF body = sizesManager_.bodySize;
  const QSizeF renderedBefore = sizesManager_.decodedImageSize;
  imageInfos_.reset();
  decodeImage(transform);
  // Carried from the picture under the current transform to the picture under the new one by the
  // exact map between the two, so each layer keeps the picture points it covered.
  bool ok = false;
  // QTransform products apply the left factor first, so the map built below leads from the body to
  // the picture and back to the body under the new transform. If body point (200, 300) showed
  // picture point (50, 80), a layer there moves to wherever (50, 80) is shown now. When the old
  // map cannot be inverted, the layers stay where they are.
  const QTransform bodyToPicture = pictureToSpace(body, renderedBefore, before).inverted(&ok);
  const QPointF centre(body.width() / 2, body.height() / 2);
  AddHistory a;
  a.transformConfigs = transform;
  a.layers = ok ? carryLayers(layers, bodyToPicture * pictureToSpace(body, sizesManager_.decodedImageSize, transform),
                              centre, centre)
                : layers;
  a.heroScreenshotRequired = true;
  addHistory(std::move(a));
  rebuild();
  co_return;
}

QCoro::Task<> Pictavo::openCropRotateEditor() {
  const auto& make = PictavoTools::instance().cropRotate;
  if (!make || imageFailed_) co_return;
  QPointer<Pictavo> self = this;
  if (!imageDecoded_) {
    // The crop tool needs the measurement; an unreadable picture never gets one.
    const Completer<bool> decoded = imageDecodedSignal_;
    // The wait ends in each case: with true after a measurement, with false when decoding fails or
    // the editor is destroyed.
    const bool ok = co_await decoded.wait();
    if (!self || !ok) co_return;
  }
  CropRotateEditorInitConfigs init = toolInitConfigs<CropRotateEditorInitConfigs>();
  init.onDone = [self](TransformConfigs t, double fit) { return self ? self->applyCropResult(t, fit) : nothing(); };
  QCoro::Task<std::optional<std::any>> opened = openToolPage(
      [&] { return make(toolImage(editorImage_, picture_), std::move(init), this); }, "crop",
      QStringLiteral("cropRotateEditorKey"), 300);
  std::optional<std::any> result = co_await std::move(opened);
  // The crop has already been recorded through onDone, so the result only calls for a redraw here
  // and no second step.
  if (self && result && std::any_cast<TransformConfigs>(&*result)) rebuild();
}

QCoro::Task<> Pictavo::openFilterEditor() {
  const auto& make = PictavoTools::instance().filter;
  if (!make || imageFailed_) co_return;
  QPointer<Pictavo> self = this;
  QCoro::Task<std::optional<std::any>> opened = openToolPage(
      [&] { return make(toolImage(editorImage_, picture_), toolInitConfigs<FilterEditorInitConfigs>(), this); },
      "filter", QStringLiteral("filterEditorKey"), 300);
  std::optional<std::any> result = co_await std::move(opened);
  if (!self || !result) co_return;
  if (const ColorFilters* filters = std::any_cast<ColorFilters>(&*result)) {
    AddHistory a;
    a.filters = *filters;
    // openPage returns when the page starts to fade out, so the tool usually still counts as open
    // at this point. The capture can then wait until finishSubEditor has removed the page.
    a.heroScreenshotRequired = true;
    addHistory(std::move(a));
    rebuild();
  }
}

QCoro::Task<> Pictavo::openBlurEditor() {
  const auto& make = PictavoTools::instance().blur;
  if (!make || imageFailed_) co_return;
  QPointer<Pictavo> self = this;
  QCoro::Task<std::optional<std::any>> opened = openToolPage(
      [&] { return make(toolImage(editorImage_, picture_), toolInitConfigs<BlurEditorInitConfigs>(), this); },
      "blur", QStringLiteral("blurEditorKey"), 300);
  std::optional<std::any> result = co_await std::move(opened);
  if (!self || !result) co_return;
  if (const double* blur = std::any_cast<double>(&*result)) {
    AddHistory a;
    a.blur = *blur;
    a.heroScreenshotRequired = true;
    addHistory(std::move(a));
    rebuild();
  }
}

QCoro::Task<> Pictavo::openEmojiEditor() {
  const auto& make = PictavoTools::instance().emoji;
  if (!make || imageFailed_ || sheet_ || subEditorOpen_ || isFinishing_) co_return;
  QPointer<Pictavo> self = this;
  clearSelection();
  rebuild();
  auto* sheet = new ModalBottomSheet(this, 0xFF121B22, 300);
  sheet_ = sheet;
  // The content may report a choice after the sheet has gone; the guard turns such a late call
  // into nothing.
  QPointer<ModalBottomSheet> guard = sheet;
  try {
    QWidget* content = make(
        configs_,
        [guard](std::optional<Layer> layer) {
          if (!guard) return;
          guard->closeWith(layer ? std::optional<std::any>(std::move(*layer)) : std::nullopt);
        },
        sheet);
    if (!content) throw std::runtime_error("the emoji tool gave no content");
    sheet->setContent(content);
  } catch (const std::exception& e) {
    log::error("emoji tool failed to open: ", e);
    // Closing the sheet completes its result, so a failed tool runs through the same cleanup below
    // as a sheet closed without a choice.
    sheet->closeWith(std::nullopt);
  }
  // The main editor's keys are off while the sheet is open (Escape closes the sheet).
  keyHandlerRegistered_ = false;
  setControlsCovered(true);
  const Completer<std::optional<std::any>> result = sheet->result();
  std::optional<std::any> value = co_await result.wait();
  if (!self) co_return;
  keyHandlerRegistered_ = true;
  sheet_ = nullptr;
  setControlsCovered(false);
  if (value)
    if (const Layer* chosen = std::any_cast<Layer>(&*value)) {
      Layer layer = *chosen;
      // The configured size replaces whatever scale the tool gave the layer.
      layer.scale = configs_.emojiEditorConfigs.initScale;
      addLayer(std::move(layer));
    }
  rebuild();
}

QCoro::Task<> Pictavo::editTextLayer(int index) {
  const auto& make = PictavoTools::instance().text;
  const LayerList& layers = stateManager_.current().layers;
  if (!make || index < 0 || index >= int(layers.size()) || !layers[size_t(index)].isText()) co_return;
  QPointer<Pictavo> self = this;
  // A copy, because the reference into the list may not survive the wait for the tool.
  const Layer edited = layers[size_t(index)];
  QCoro::Task<std::optional<std::any>> opened = openToolPage(
      [&] { return make(configs_, callbacks_, edited, theme_, this); }, "text", QStringLiteral("textEditorKey"), 250);
  std::optional<std::any> result = co_await std::move(opened);
  if (!self) co_return;
  const Layer* back = result ? std::any_cast<Layer>(&*result) : nullptr;
  if (back && back->isText()) {
    // Looked up again by id, since the index may point elsewhere after the wait. If the layer is
    // no longer in the current step, the edit is dropped.
    for (Layer& l : stateManager_.current().layers) {
      if (l.id != edited.id || !l.isText()) continue;
      // Taken before the fields change, so that updateTempLayer has the old text to commit
      // against. Only text properties are copied over; the layer keeps its own position, scale and
      // rotation.
      setTempLayer(l);
      TextLayerData& d = *l.textData();
      const TextLayerData& n = *back->textData();
      d.text = n.text;
      d.color = n.color;
      d.background = n.background;
      d.colorMode = n.colorMode;
      d.colorPickerPosition = n.colorPickerPosition;
      d.align = n.align;
      d.fontScale = n.fontScale;
      d.customSecondaryColor = false;
      updateTempLayer();
      break;
    }
  }
  rebuild();
}

// ---- done ---------------------------------------------------------------------------------------------------

void Pictavo::showMessage(const QString& text) { message_->showText(text); }

QCoro::Task<> Pictavo::doneEditing() {
  if (isFinishing_ || popping_ || imageFailed_) co_return;
  QPointer<Pictavo> self = this;
  // Set before the first wait: from here on a second call returns at once, no tool can open and
  // the keys are held back.
  isFinishing_ = true;
  clearSelection();
  rebuild();
  if (subEditorOpen_) {
    // Done with a tool open: the tool closes without its result.
    if (subEditor_) subEditor_->closePage();
    // Copied before waiting because the member dies with the editor, whose destructor completes it
    // and so wakes this coroutine.
    const Completer<bool> closed = subEditorClosed_;
    co_await closed.wait();
    if (!self) co_return;
  }
  co_await Scheduler::instance().delay(0);  // after the next frame
  if (!self) co_return;
  LoadingDialog& dialogs = LoadingDialog::instance();
  const LoadingDialog::Handle dialog = dialogs.show(this, configs_, configs_.i18n.applyingChanges);
  QCoro::Task<QByteArray> capture = captureEditorImage();
  const QByteArray bytes = co_await std::move(capture);
  if (!self) {
    // The loading dialog belongs to a shared instance and not to the editor, so it has to be
    // hidden even when the editor has gone.
    dialogs.hide(dialog);
    co_return;
  }
  if (bytes.isEmpty()) {
    // Never an empty picture for the owner: the steps stay, the operator may try again.
    log::error("image editor: done produced no picture");
    dialogs.hide(dialog);
    showMessage(configs_.i18n.saveFailed);
    isFinishing_ = false;
    rebuild();
    co_return;
  }
  // Kept here: the owner may remove the editor from inside its callback.
  const auto complete = callbacks_.onImageEditingComplete;
  if (complete) {
    // A completion that throws is logged and treated like one that returned: the dialog goes away
    // and the editor can be used again. The editor does not close itself after a success; that is
    // left to the owner.
    try {
      QCoro::Task<> handed = complete(bytes);
      co_await std::move(handed);
    } catch (const std::exception& e) {
      log::error("image editor: the completion failed: ", e);
    }
  }
  dialogs.hide(dialog);
  if (!self) co_return;
  isFinishing_ = false;
  rebuild();
}

QCoro::Task<QByteArray> Pictavo::captureEditorImage() {
  QPointer<Pictavo> self = this;
  if (subEditorOpen_) {
    // doneEditing has already closed an open tool, but a direct call may still find one, and its
    // fade-out has to end before the state is read.
    if (subEditor_) subEditor_->closePage();
    const Completer<bool> closed = subEditorClosed_;
    if (!closed.isCompleted()) co_await closed.wait();
    if (!self) co_return QByteArray();
  }
  if (!imageInfos_) decodeImage();
  if (!self || imageFailed_ || picture_.isNull()) co_return QByteArray();
  const CapturePtr state = stateManager_.currentCapture();
  std::optional<QByteArray> source;
  // With no step applied, the source bytes are passed along for the final capture; after any step
  // they are left out.
  if (stateManager_.historyPosition == 0) source = editorImage_.safeByteArray(true);
  QCoro::Task<std::optional<QByteArray>> final =
      screenshot_->captureFinalScreenshot(state, captureContent(), std::move(source));
  const std::optional<QByteArray> bytes = co_await std::move(final);
  // No result becomes an empty array, which doneEditing reports as a failed save.
  QByteArray out = bytes.value_or(QByteArray());
  co_return out;
}

}  // namespace pictavo
