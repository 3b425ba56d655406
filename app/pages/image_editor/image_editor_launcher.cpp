#include "image_editor_launcher.h"

#include "pictavo/page/pictavo.h"

QWidget* PictavoLauncher::create(const pictavo::EditorImage& image, const pictavo::PictavoConfigs& configs,
                                 pictavo::PictavoCallbacks callbacks, std::function<void()> closePage, QWidget* page) {
  pictavo::Pictavo* editor =
      image.byteArray ? pictavo::Pictavo::memory(*image.byteArray, std::move(callbacks), configs, page)
                      : pictavo::Pictavo::file(image.file.value_or(QString()), std::move(callbacks), configs, page);
  // The editor's own close removes the template editor's page (after the handler that asks).
  editor->setPopPage(std::move(closePage));
  return editor;
}
