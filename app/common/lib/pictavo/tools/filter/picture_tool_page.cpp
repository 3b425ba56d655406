/*
 * Builds the frame of a picture tool and loads its picture. The app bar goes on top and the
 * stretching body below it, so whatever the page appends to the returned column ends up at the
 * bottom. The widgets are parented under the owner, and the returned pointers do not own them.
 */
#include "pictavo/tools/filter/picture_tool_page.h"

#include "utils/log.h"

namespace pictavo {

PictureToolFrame buildPictureToolFrame(QWidget* owner, const PictureToolLook& look, const PictavoConfigs& c,
                                       const QImage& picture, const EditorInitConfigs& init,
                                       FilteredPictureView::Process process, std::function<void()> onBack,
                                       std::function<void()> onDone) {
  PictureToolFrame f{};
  f.page = new QVBoxLayout(owner);
  f.page->setContentsMargins(0, 0, 0, 0);
  f.page->setSpacing(0);
  f.appBar = new ToolAppBar(look.appBarColour, look.backText, c.icons.backButton, std::move(onBack), owner);
  f.appBar->setObjectName(look.key + QStringLiteral("AppBar"));
  // The bar already holds the back button; the stretch pushes done to the right edge.
  f.appBar->row()->addStretch(1);
  f.done = new AppBarIconButton(c.icons.applyChanges, 28, look.doneText, std::move(onDone),
                                look.key + QStringLiteral("DoneButton"), f.appBar);
  f.appBar->row()->addWidget(f.done);
  f.page->addWidget(f.appBar);

  auto* body = new ColorBox(look.background, owner);
  auto* bodyLayout = new QVBoxLayout(body);
  // Without margins the view fills the body, and the page takes the view's size as its editor body
  // size.
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  f.view = new FilteredPictureView(picture, init, std::move(process), body);
  f.view->setObjectName(look.key + QStringLiteral("Picture"));
  f.view->showLayers = look.showLayers;
  bodyLayout->addWidget(f.view);
  f.page->addWidget(body, 1);
  return f;
}

QImage readToolPicture(EditorImage& image, const char* tool) {
  try {
    return image.picture();
  } catch (const std::exception& e) {
    log::error(QString::fromUtf8(tool) + QStringLiteral(" tool: the picture cannot be read: "), e);
  }
  // A failed read gives a null image instead of an exception, so a page's constructor can still
  // finish and offer its back button. The view paints no picture for a null one.
  return {};
}

}  // namespace pictavo
