/*
 * Picks a tool's theme and picture source, and completes a page's result however the page ends, by
 * closing or by deletion.
 */
#include "pictavo/page/sub_editor.h"

#include <stdexcept>

namespace pictavo {

PictavoTheme effectiveTheme(const PictavoConfigs& configs) {
  PictavoTheme t;
  if (configs.theme) t.brightness = *configs.theme;
  return t;
}

// Bytes win over a file when both are given; an empty byte array still counts as given, since only
// the optional is tested.
EditorImage editorImageFromSource(std::optional<QByteArray> bytes, std::optional<QString> file) {
  EditorImage image;
  if (bytes) image.byteArray = std::move(bytes);
  else if (file) image.file = std::move(file);
  else throw std::invalid_argument("Either 'byteArray', 'file', 'networkUrl' or 'assetPath' must be provided.");
  return image;
}

SubEditorPage::SubEditorPage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  setAutoFillBackground(false);
}

// A page taken away without closing (its editor went) still answers its opener.
SubEditorPage::~SubEditorPage() { result_.complete(std::nullopt); }

void SubEditorPage::closePage() { result_.complete(std::nullopt); }

// Even an empty `std::any` is wrapped, so it stays distinct from closing without a result.
void SubEditorPage::closePage(std::any result) { result_.complete(std::optional<std::any>(std::move(result))); }

}  // namespace pictavo
