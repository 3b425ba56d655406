#pragma once

// The frame the blur and filter pages share: the app bar with back and done, the picture as the
// main editor shows it filling the body, and the slider of the bottom bar each page adds below.

#include <QLayout>
#include <QVBoxLayout>
#include <functional>

#include "pictavo/page/sub_editor.h"
#include "pictavo/tools/filter/filtered_picture_view.h"
#include "pictavo/tools/filter/tool_widgets.h"

namespace pictavo {

// What differs between the pages' frames. The object names are `key` + "AppBar", "DoneButton" and
// "Picture".
struct PictureToolLook {
  QString key;
  QRgb appBarColour;
  QRgb background;
  QString backText;
  QString doneText;
  bool showLayers;
};

struct PictureToolFrame {
  QVBoxLayout* page;
  ToolAppBar* appBar;
  AppBarIconButton* done;
  FilteredPictureView* view;
};

// Lays the app bar and the body out on `owner`; the page adds its bottom bar to `page`.
PictureToolFrame buildPictureToolFrame(QWidget* owner, const PictureToolLook& look, const PictavoConfigs& c,
                                       const QImage& picture, const EditorInitConfigs& init,
                                       FilteredPictureView::Process process, std::function<void()> onBack,
                                       std::function<void()> onDone);

// The picture the tool works on; a null one (logged) when it cannot be read.
QImage readToolPicture(EditorImage& image, const char* tool);

template <typename Init>
class PictureToolPage : public StandaloneEditor<Init> {
 public:
  FilteredPictureView* pictureView() const { return view_; }
  ToolSlider* slider() const { return slider_; }
  AppBarIconButton* doneButton() const { return done_; }
  AppBarIconButton* backButton() const { return appBar_->backButton(); }

 protected:
  PictureToolPage(EditorImage image, Init init, QWidget* parent)
      : StandaloneEditor<Init>(std::move(image), std::move(init), parent) {}

  // Builds the frame around `picture`; done calls `onDone`. Returns the page's column.
  QVBoxLayout* buildFrame(const PictureToolLook& look, const QImage& picture, FilteredPictureView::Process process,
                          std::function<void()> onDone) {
    const PictureToolFrame f = buildPictureToolFrame(this, look, this->configs(), picture, this->initConfigs(),
                                                     std::move(process), [this] { this->closePage(); },
                                                     std::move(onDone));
    appBar_ = f.appBar;
    done_ = f.done;
    view_ = f.view;
    return f.page;
  }

  void resizeEvent(QResizeEvent* e) override {
    StandaloneEditor<Init>::resizeEvent(e);
    // The layout settles the body first; the tool's body is the picture's.
    if (QLayout* l = this->layout()) l->activate();
    this->editorBodySize = QSizeF(view_->size());
  }

  ToolAppBar* appBar_ = nullptr;
  AppBarIconButton* done_ = nullptr;
  FilteredPictureView* view_ = nullptr;
  ToolSlider* slider_ = nullptr;
};

}  // namespace pictavo
