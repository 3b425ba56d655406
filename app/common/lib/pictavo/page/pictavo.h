#pragma once

// The main page of the image editor. Its owner makes it on a picture file or on picture bytes with
// the callbacks and the configuration, shows it as a full page and tells it how the page is removed
// (`setPopPage`). On it the operator moves, scales, turns, selects and removes layers, opens the six
// tools, undoes and redoes, and confirms with done: the edited picture goes as PNG bytes to
// `callbacks.onImageEditingComplete`, which the editor awaits; the editor never closes itself after
// done (its owner removes the page when the callback has run). Closing it any other way discards
// every change, after a warning when anything changed.
//
// Tools open over the page with `openPage` (sub_editor.h says how a tool plugs in). While the page
// is open, Escape and Ctrl+Z / Ctrl+Shift+Z reach the editor before any other handler of the program.

#include <QPointer>
#include <QWidget>
#include <any>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "pictavo/model/configs.h"
#include "pictavo/model/editor_image.h"
#include "pictavo/model/history.h"
#include "pictavo/model/layer.h"
#include "pictavo/page/bottom_sheet.h"
#include "pictavo/page/extended_controls.h"
#include "pictavo/page/layer_interaction.h"
#include "pictavo/page/sub_editor.h"
#include "pictavo/page/tween.h"
#include "pictavo/render/content_recorder.h"
#include "time/completer.h"

class QKeyEvent;

namespace pictavo {

class EditorCanvas;
class EditorAppBar;
class EditorBottomBar;
class ModalBottomSheet;
class PictavoKeyFilter;
class EditorMessage;

class Pictavo : public QWidget {
 public:
  // The editor on a picture file (read when the page first lays out) or on its bytes.
  static Pictavo* file(const QString& path, PictavoCallbacks callbacks, PictavoConfigs configs = {},
                       QWidget* parent = nullptr);
  static Pictavo* memory(QByteArray bytes, PictavoCallbacks callbacks, PictavoConfigs configs = {},
                         QWidget* parent = nullptr);
  ~Pictavo() override;

  // How the page that holds the editor is removed; the owner removes it after the handler that asks
  // has returned. Without one the editor hides and deletes itself on the next turn.
  void setPopPage(std::function<void()> popPage) { popPage_ = std::move(popPage); }

  // ---- state -----------------------------------------------------------------------------------
  const PictavoConfigs& configs() const { return configs_; }
  const PictavoCallbacks& callbacks() const { return callbacks_; }
  const PictavoTheme& theme() const { return theme_; }
  StateManager& stateManager() { return stateManager_; }
  LayerInteractionManager& layerInteractionManager() { return layerInteractionManager_; }
  DesktopInteractionManager& desktopInteractionManager() { return desktopInteractionManager_; }
  SizesManager& sizesManager() { return sizesManager_; }
  const ExtendedInteractiveViewer& viewer() const { return viewer_; }
  EditorImage& editorImage() { return editorImage_; }
  const std::optional<ImageInfos>& imageInfos() const { return imageInfos_; }
  // The decoded picture, upright (null until the first measurement).
  const QImage& picture() const { return picture_; }
  // The current step with the picture, measured in the body: what the screen and the captures draw.
  CaptureContent captureContent() const;
  const std::optional<Layer>& tempLayer() const { return tempLayer_; }
  int activeLayerIndex() const { return activeLayerIndex_; }
  bool imageDecoded() const { return imageDecoded_; }
  // The picture could not be read or decoded: "图片读取失败" shows in its place.
  bool imageFailed() const { return imageFailed_; }
  bool isFinishing() const { return isFinishing_; }
  bool subEditorOpen() const { return subEditorOpen_; }
  bool closeWarningOpen() const { return closeWarningOpen_; }
  // Completes at the first measurement: true, or false when the picture cannot be read.
  const Completer<bool>& imageDecodedSignal() const { return imageDecodedSignal_; }
  SubEditorPage* openSubEditor() const { return subEditor_; }
  ModalBottomSheet* openSheet() const { return sheet_; }
  QWidget* closeWarningDialog() const;
  ContentRecorderController& screenshotController() { return *screenshot_; }
  EditorCanvas* canvas() const { return canvas_; }
  EditorAppBar* appBar() const { return appBar_; }
  EditorBottomBar* bottomBar() const { return bottomBar_; }
  // The layer at the held index of the current step, or null.
  Layer* activeLayer();
  // The canvas point layer offsets are measured from (the body's centre).
  QPointF editorCentre() const;
  static constexpr int kAppBarHeight = 56;
  static constexpr int kBottomBarHeight = 56;

  // ---- operations ----------------------------------------------------------------------------------
  // Appends `layer` as a new step (the selection is cleared; the new layer is not selected).
  void addLayer(Layer layer, bool blockCaptureScreenshot = false, bool blockSelectLayer = false);
  // Records a step without the layer at `index` of the current step.
  void removeLayer(int index, const Layer* layer = nullptr);
  // Records a step and takes or schedules its capture.
  void addHistory(AddHistory args = {});
  void undoAction();
  void redoAction();
  // Leaves the editor: at once when nothing changed, else after the close warning.
  void closeEditor();
  QCoro::Task<> closeWarning();
  // Opens a tool page over the editor (fading in over `durationMs`) and returns its result, or none.
  QCoro::Task<std::optional<std::any>> openPage(SubEditorPage* page, int durationMs = 300);
  QCoro::Task<> openPaintingEditor();
  QCoro::Task<> openTextEditor();
  QCoro::Task<> openCropRotateEditor();
  QCoro::Task<> openFilterEditor();
  QCoro::Task<> openBlurEditor();
  QCoro::Task<> openEmojiEditor();
  // Edits the text layer at `index` of the current step in the text tool.
  QCoro::Task<> editTextLayer(int index);
  // Renders the edited picture and hands it to the completion callback.
  QCoro::Task<> doneEditing();
  // The final bytes of the current step (empty when none could be made).
  QCoro::Task<QByteArray> captureEditorImage();
  // Measures the picture for `transform` (the current step's by default).
  void decodeImage(std::optional<TransformConfigs> transform = std::nullopt);
  // The start parameters of a tool for the current step.
  EditorInitConfigs initConfigs() const;

  // ---- the body's handlers (the canvas and the frame buttons call them) ------------------------------
  void onLayerTapDown(int index);
  void onLayerTapUp(int index);
  void onLayerTap(int index);
  void onRemoveTap(int index);
  void onEditTap(int index);
  void onScaleRotateDown(int index, QSizeF layerSize);
  void onScaleRotateUp();
  void onBodyTap();
  void onScaleStart(QPointF focalPoint);
  void onScaleUpdate(const ScaleUpdateDetails& details);
  void onScaleEnd();
  // The pressed pointer went up (after the handlers above): a change made with the keys or the wheel
  // on the held layer without a gesture is recorded now.
  void onPointerReleased();
  // A wheel step while a layer is held.
  void onMouseWheel(const class QWheelEvent& event);
  // Every key event of the program while the editor exists; true when the editor took it.
  bool handleKeyEvent(QObject* receiver, QKeyEvent* event);

  // Rebuilds what shows the state: canvas, bars, frame buttons.
  void rebuild();

 protected:
  void resizeEvent(class QResizeEvent* e) override;
  void showEvent(class QShowEvent* e) override;

 private:
  Pictavo(EditorImage image, PictavoCallbacks callbacks, PictavoConfigs configs, QWidget* parent);

  void checkInteractiveViewer();
  void setControlsCovered(bool covered);
  // A tool page, the emoji sheet or done's dialog lies over the editor: undo, redo and closing wait.
  bool covered() const;
  void clearSelection();
  void setTempLayer(const Layer& layer);
  void updateTempLayer();
  void takeScreenshot();
  QSizeF measureArea() const;
  void onResizeUpdate(ResizeEvent e);
  void popNow();
  bool canPop() const;
  void onEscape();
  void onUndoRedo(bool redo);
  void finishSubEditor(QPointer<SubEditorPage> page, int durationMs);
  QCoro::Task<> applyCropResult(TransformConfigs transform, double fitToScreenFactor);
  // Makes a tool's page (a tool that throws is logged as `tool` failing to open), keys it `key` and
  // opens it; its result, or none when there is none or the editor went meanwhile.
  QCoro::Task<std::optional<std::any>> openToolPage(std::function<SubEditorPage*()> make, const char* tool,
                                                    QString key, int durationMs);
  void showMessage(const QString& text);
  template <typename Init>
  Init toolInitConfigs() const;

  PictavoConfigs configs_;
  PictavoCallbacks callbacks_;
  PictavoTheme theme_;
  EditorImage editorImage_;
  QImage picture_;

  std::unique_ptr<ContentRecorderController> screenshot_;
  SizesManager sizesManager_;
  LayerInteractionManager layerInteractionManager_;
  DesktopInteractionManager desktopInteractionManager_;
  StateManager stateManager_;
  ExtendedInteractiveViewer viewer_;
  ExtendedPopScope popScope_;
  std::unique_ptr<ScreenResizeDetector> resizeDetector_;

  std::optional<Layer> tempLayer_;
  bool tempTakenThisPress_ = false;
  bool heldChanged_ = false;  // keys or wheel changed the held layer in place
  int activeLayerIndex_ = -1;
  bool imageDecoded_ = false;
  bool imageFailed_ = false;
  bool isFinishing_ = false;
  std::optional<ImageInfos> imageInfos_;
  bool subEditorOpen_ = false;
  bool closeWarningOpen_ = false;
  bool keyHandlerRegistered_ = true;
  Completer<bool> subEditorClosed_;
  Completer<bool> imageDecodedSignal_;

  std::function<void()> popPage_;
  bool popping_ = false;

  EditorCanvas* canvas_ = nullptr;
  EditorAppBar* appBar_ = nullptr;
  EditorBottomBar* bottomBar_ = nullptr;
  QPointer<SubEditorPage> subEditor_;
  Tween subEditorFade_;
  QPointer<ModalBottomSheet> sheet_;
  QPointer<QWidget> closeWarning_;
  EditorMessage* message_ = nullptr;
  PictavoKeyFilter* keyFilter_ = nullptr;
};

}  // namespace pictavo
