#pragma once

#include "image_editor_launch.h"

// The template editor's launch of the image editor: the main editor page on the picture, inside the
// template editor's full page, leaving through that page.
class PictavoLauncher : public ImageEditing::Launcher {
 public:
  QWidget* create(const pictavo::EditorImage& image, const pictavo::PictavoConfigs& configs,
                  pictavo::PictavoCallbacks callbacks, std::function<void()> closePage, QWidget* page) override;
};
