#pragma once

// The tools of the main editor's bottom bar, registered by their libraries. A button whose tool is
// not registered stays disabled. Each tool library offers one function that sets its entry, e.g.
//   void registerCropRotateTool() { PictavoTools::instance().cropRotate = [](EditorImage image,
//       CropRotateEditorInitConfigs init, QWidget* parent) { return new CropRotateEditor(...); }; }
// and the application calls it at start-up (app/pages/image_editor/).

#include <QWidget>
#include <functional>
#include <optional>

#include "pictavo/model/configs.h"
#include "pictavo/model/editor_image.h"
#include "pictavo/model/layer.h"
#include "pictavo/page/sub_editor.h"

namespace pictavo {

struct PictavoTools {
  template <typename Init>
  using PageTool = std::function<SubEditorPage*(EditorImage image, Init init, QWidget* parent)>;

  PageTool<PaintEditorInitConfigs> paint;
  PageTool<CropRotateEditorInitConfigs> cropRotate;
  PageTool<FilterEditorInitConfigs> filter;
  PageTool<BlurEditorInitConfigs> blur;
  // The text tool: a new text layer (no layer given) or an edit of `layer`; its result is a Layer.
  std::function<SubEditorPage*(const PictavoConfigs& configs, const PictavoCallbacks& callbacks,
                               std::optional<Layer> layer, const PictavoTheme& theme, QWidget* parent)>
      text;
  // The emoji tool: the content of the editor's bottom sheet. It calls `close` once, with the
  // chosen emoji layer or none; the sheet then closes.
  std::function<QWidget*(const PictavoConfigs& configs, std::function<void(std::optional<Layer>)> close,
                         QWidget* parent)>
      emoji;

  static PictavoTools& instance();
};

}  // namespace pictavo
