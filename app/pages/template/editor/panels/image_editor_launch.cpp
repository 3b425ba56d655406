/*
 * Opens a registered image editor inside a page, passes the edited PNG to the caller's completion
 * and takes the page down again. open() builds the page, lets the launcher fill it and then places
 * it on a navigator or in a dialog. Both ways out, the finished completion and the editor's close
 * control, lead to EditorPage::closePage(), which acts only once. saveEditedPicture() is a
 * separate step that open() does not call.
 */
#include "image_editor_launch.h"

#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "reactive/registry.h"
#include "main_window.h"
#include "shell_setup.h"
#include "tab_navigator.h"
#include "utils/image_util.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "values/asset_files.h"

namespace ImageEditing {

const pictavo::PictavoConfigs& templateEditorConfigs() {
  static const pictavo::PictavoConfigs configs;
  return configs;
}

bool available() { return Registry::instance().has<Launcher>(); }

EditorPage::EditorPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("imageEditorPage"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
}

namespace {

const QString kRoute = QStringLiteral("/template/edit/image");

// The tab's navigator when the template editor is a page of it; none when it is inside a dialog
// (whose owner may itself sit in a tab).
TabNavigator* nearestNavigator(QWidget* w) {
  TabNavigator* nav = TabNavigator::holding(w);
  return nav && nav->window() == w->window() ? nav : nullptr;
}

// Over the whole window, above the template editor's dialog.
void showOverWindow(EditorPage* page, QWidget* anchor) {
  QWidget* window = Shell::mainWindow();
  // Without a main window the anchor's window serves as parent; with neither, the dialog has no
  // parent and keeps its default geometry.
  if (!window) window = anchor ? anchor->window() : nullptr;
  auto* dialog = new QDialog(window, Qt::Dialog | Qt::FramelessWindowHint);
  dialog->setObjectName(QStringLiteral("imageEditorDialog"));
  // Closing the dialog deletes it along with the page inside, which is what closePage() relies on
  // outside a navigator.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* l = new QVBoxLayout(dialog);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(page);
  if (window) dialog->setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
  Shell::openOnRoot(dialog);
}

// The completion, then the page goes, whatever the completion did.
QCoro::Task<> completeAndClose(Completion completion, QByteArray png, QPointer<EditorPage> page) {
  // The parameters are taken by value because the coroutine can outlive its caller while the
  // completion is suspended. The page may vanish in that time, hence the QPointer test after the
  // wait.
  try {
    if (completion) co_await completion(std::move(png));
  } catch (const std::exception& e) {
    log::error("image edit completion failed: ", e);
  }
  if (page) page->closePage();
}

}  // namespace

void EditorPage::closePage() {
  // exchange() returns the old flag, so a second request, such as the close control during a
  // running completion, does nothing.
  if (std::exchange(closing_, true)) return;
  if (TabNavigator::holding(this)) {
    TabNavigator::popLater(this);
    return;
  }
  QPointer<QWidget> window = this->window();
  // The zero timer delays the close until control is back in the event loop; closing here could
  // destroy the editor whose handler is still running.
  QTimer::singleShot(0, window, [window] {
    if (window) window->close();
  });
}

EditorPage* open(QWidget* anchor, const QString& picturePath, Completion completion) {
  auto* launcher = Registry::instance().tryFind<Launcher>();
  if (!launcher) return nullptr;
  pictavo::EditorImage image;
  // An asset is no file: the editor gets its bytes.
  if (AssetFiles::isAssetPath(picturePath))
    image.byteArray = AssetFiles::assetBytes(picturePath);
  else
    image.file = picturePath;

  // The page has no parent yet, so open() must delete it on failure, which also removes any child
  // the launcher gave it.
  auto* page = new EditorPage;
  QPointer<EditorPage> guard = page;
  pictavo::PictavoCallbacks callbacks;
  callbacks.onImageEditingComplete = [completion, guard](QByteArray png) {
    return completeAndClose(completion, std::move(png), guard);
  };
  try {
    QWidget* editor = launcher->create(image, templateEditorConfigs(), std::move(callbacks),
                                       [guard] {
                                         if (guard) guard->closePage();
                                       },
                                       page);
    // A null editor is turned into an exception so that it shares the cleanup below.
    if (!editor) throw std::runtime_error("the image editor gave no page");
    page->layout()->addWidget(editor);
  } catch (const std::exception& e) {
    log::error("open image editor failed: ", e);
    delete page;
    return nullptr;
  }
  if (TabNavigator* nav = nearestNavigator(anchor))
    nav->push(RouteSpec{kRoute, [page] { return page; }, {}});
  else
    showOverWindow(page, anchor);
  return page;
}

std::optional<SavedPicture> saveEditedPicture(const QByteArray& png) {
  const QString failed = QStringLiteral("保存失败");
  // Declared outside the try block so that the handler knows whether a file was written.
  std::optional<QString> path;
  try {
    if (png.isEmpty()) throw std::runtime_error("the edited picture has no bytes");
    path = ImageUtil::saveImageToSaveLocal(png);
    if (!path) return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read back " + path->toStdString());
    // Decoding what was read back from disk makes the returned size that of the stored file.
    const QImage decoded = ImageUtil::uint8ListToImgImage(file.readAll());
    if (decoded.width() <= 0 || decoded.height() <= 0) throw std::runtime_error("the edited picture has no pixels");
    return SavedPicture{*path, decoded.size()};
  } catch (const std::exception& e) {
    // Unwinding has already closed `file`, so no handle of this function is open when the file is
    // removed.
    log::error("save edited picture failed: ", e);
    // A file that is no picture is not left behind in the image folder.
    if (path) QFile::remove(*path);
    Loading::showError(failed);
    return std::nullopt;
  }
}

}  // namespace ImageEditing
