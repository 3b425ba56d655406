#include "image_editor_routes.h"

#include <memory>

#include "image_editor_launcher.h"
#include "pictavo/tools/crop_rotate/crop_rotate_editor.h"
#include "pictavo/tools/register_tools.h"
#include "reactive/registry.h"

void registerImageEditorPages(AppPages&) {
  Registry::instance().put<ImageEditing::Launcher>(std::make_shared<PictavoLauncher>());
  // Each tool of the editor adds its registration here (pictavo/page/tool_registry.h).
  pictavo::registerPictavoTools();
  pictavo::registerCropRotateTool();
}
