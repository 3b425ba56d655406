#pragma once

// The frame of the tools the main editor opens as pages (crop and rotate, paint, filter, blur; the
// text tool is a page too, without the start parameters).
//
// How a tool plugs in:
//   1. Derive the tool's page from `StandaloneEditor<XxxEditorInitConfigs>` (the text tool from
//      `SubEditorPage`). The main editor creates it through the factory the tool registers in
//      `PictavoTools` (tool_registry.h), handing it the picture (`EditorImage`: the bytes when the
//      editor holds them, else the file) and the start parameters of its current step, and opens it
//      with `Pictavo::openPage`: the page covers the editor and fades in.
//   2. The tool closes its page itself: `closePage()` for cancel, Escape and back (the main editor
//      changes nothing), `closePage(result)` with its result. The result types are
//        crop and rotate: TransformConfigs     paint: LayerList (one painting layer per stroke)
//        filter: ColorFilters                  blur: double (the factor)
//        text: Layer (a text layer)
//      Anything else counts as no result. The crop tool first awaits `initConfigs().onDone` with its
//      transform and fit factor, then closes with the transform.
//   3. While the page is open, Escape reaches the page's `requestClose()` (the crop tool overrides it
//      to run its own close); the main editor's undo keys stay off, so the tool may handle its own.
//      `onOpened()` runs when the fade-in has finished.
//   4. The page fades out and is deleted by the main editor after it closed; the main editor takes
//      the step's capture once the page is gone. A page must not be deleted by its tool.
//   5. Drawing as the main editor does: `paintStepPicture` (render/step_renderer.h) draws the picture
//      with a transform, filters and blur; `paintLayerStack` (layer_view.h) the main editor's layers
//      read-only, scaled by `transformHelper()`; `FilteredImageView` (filtered_image_view.h) a preview.
//   6. Registration: the tool's library sets its factory in `PictavoTools` (tool_registry.h); its
//      bottom-bar button is enabled from then on.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "pictavo/model/color_matrix.h"
#include "pictavo/model/configs.h"
#include "pictavo/model/editor_image.h"
#include "pictavo/model/layer.h"
#include "pictavo/model/transform_configs.h"
#include "pictavo/render/content_recorder.h"
#include "reactive/signal.h"
#include "time/completer.h"

namespace pictavo {

// The editor's effective theme: the configured brightness, or a dark theme seeded from 0xFF1565C0
// when none is configured.
struct PictavoTheme {
  ThemeBrightness brightness = ThemeBrightness::dark;
  QRgb seedColor = 0xFF1565C0;
  bool isDark() const { return brightness == ThemeBrightness::dark; }
};
PictavoTheme effectiveTheme(const PictavoConfigs& configs);

// The start parameters: the main editor's current step as a tool needs it.
struct EditorInitConfigs {
  PictavoConfigs configs;
  PictavoCallbacks callbacks;
  QSizeF mainImageSize;       // the picture fitted into the main editor's body
  QSizeF mainBodySize;        // the main editor's body
  ColorFilters appliedFilters;
  double appliedBlurFactor = 0;
  TransformConfigs transformConfigs;
  PictavoTheme theme;
  // The step's layers, shown read-only over the picture (paintLayerStack). A copy: the history may
  // record steps while the tool is open.
  LayerList layers;
};

struct CropRotateEditorInitConfigs : EditorInitConfigs {
  // Awaited by the crop tool before it closes its page: the main editor re-maps its layers to the
  // new transform and records the step meanwhile.
  std::function<QCoro::Task<>(TransformConfigs transform, double fitToScreenFactor)> onDone;
};
struct PaintEditorInitConfigs : EditorInitConfigs {};
struct FilterEditorInitConfigs : EditorInitConfigs {};
struct BlurEditorInitConfigs : EditorInitConfigs {};

// The picture of a tool: its bytes when given, else its file. Throws std::invalid_argument
// "Either 'byteArray', 'file', 'networkUrl' or 'assetPath' must be provided." with neither.
EditorImage editorImageFromSource(std::optional<QByteArray> bytes, std::optional<QString> file);

// A page the main editor opens over itself and awaits.
class SubEditorPage : public QWidget {
 public:
  explicit SubEditorPage(QWidget* parent = nullptr);
  ~SubEditorPage() override;

  // Closes the page without a result.
  void closePage();
  // Closes the page with the tool's result.
  void closePage(std::any result);
  // Escape while the page is open: closes without a result unless the tool does more.
  virtual void requestClose() { closePage(); }
  // The fade-in has finished.
  virtual void onOpened() {}
  bool isClosing() const { return result_.isCompleted(); }

  // Completes once when the page closes: the result, or none.
  const Completer<std::optional<std::any>>& result() const { return result_; }

 private:
  Completer<std::optional<std::any>> result_;
};

// The shared state of the four page-based tools: the start parameters and their accessors, a
// capture controller that starts no workers, a rebuild signal and the tool's own body size.
template <typename Init>
class StandaloneEditor : public SubEditorPage {
 public:
  StandaloneEditor(EditorImage image, Init init, QWidget* parent = nullptr)
      : SubEditorPage(parent),
        image_(std::move(image)),
        init_(std::move(init)),
        screenshotCtrl_(std::make_unique<ContentRecorderController>(init_.configs, true)) {}
  ~StandaloneEditor() override {
    screenshotCtrl_->destroy();
    rebuildClosed_ = true;
  }

  const Init& initConfigs() const { return init_; }
  const PictavoConfigs& configs() const { return init_.configs; }
  const PictavoCallbacks& callbacks() const { return init_.callbacks; }
  const LayerList& layers() const { return init_.layers; }
  const TransformConfigs& initialTransformConfigs() const { return init_.transformConfigs; }
  QSizeF mainImageSize() const { return init_.mainImageSize; }
  QSizeF mainBodySize() const { return init_.mainBodySize; }
  const ColorFilters& appliedFilters() const { return init_.appliedFilters; }
  double appliedBlurFactor() const { return init_.appliedBlurFactor; }
  const PictavoTheme& theme() const { return init_.theme; }
  const ImageEditorTheme& imageEditorTheme() const { return init_.configs.imageEditorTheme; }
  const ImageGenerationConfigs& imageGenerationConfigs() const { return init_.configs.imageGenerationConfigs; }
  EditorImage& editorImage() { return image_; }

  ContentRecorderController& screenshotCtrl() { return *screenshotCtrl_; }
  // Signalled whenever the tool rebuilds (the tools say when).
  Signal<>& rebuildController() { return rebuild_; }
  bool rebuildControllerClosed() const { return rebuildClosed_; }

  // The tool's own body size; infinite until its layout sets it.
  QSizeF editorBodySize{kInfinity, kInfinity};

  // `size` when both sides are above 0, else `fallback` when both of its are, else 1 × 1.
  static QSizeF getMinimumSize(QSizeF size, QSizeF fallback) {
    if (size.width() > 0 && size.height() > 0) return size;
    if (fallback.width() > 0 && fallback.height() > 0) return fallback;
    return {1, 1};
  }
  // The scale between the main editor's body and this tool's, for the read-only layers.
  TransformHelper transformHelper() const {
    return {getMinimumSize(init_.mainBodySize, editorBodySize), getMinimumSize(init_.mainImageSize, editorBodySize),
            getMinimumSize(editorBodySize, init_.mainBodySize), init_.transformConfigs};
  }

 private:
  EditorImage image_;
  Init init_;
  std::unique_ptr<ContentRecorderController> screenshotCtrl_;
  Signal<> rebuild_;
  bool rebuildClosed_ = false;
};

// The three factories every page-based tool offers, for a tool class constructible from
// (EditorImage, Init, QWidget*).
template <typename Tool, typename Init>
Tool* memoryEditor(QByteArray bytes, Init init, QWidget* parent = nullptr) {
  return new Tool(editorImageFromSource(std::move(bytes), std::nullopt), std::move(init), parent);
}
template <typename Tool, typename Init>
Tool* fileEditor(QString file, Init init, QWidget* parent = nullptr) {
  return new Tool(editorImageFromSource(std::nullopt, std::move(file)), std::move(init), parent);
}
template <typename Tool, typename Init>
Tool* autoSourceEditor(std::optional<QByteArray> bytes, std::optional<QString> file, Init init,
                       QWidget* parent = nullptr) {
  return new Tool(editorImageFromSource(std::move(bytes), std::move(file)), std::move(init), parent);
}

}  // namespace pictavo
