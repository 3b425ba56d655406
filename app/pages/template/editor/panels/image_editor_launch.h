#pragma once
// How the template editor opens the image editor on a picture and takes the edited picture back.
//
// The template editor knows the image editor only through `ImageEditing::Launcher`: the image
// editor registers one in the Registry (`Registry::instance().put<ImageEditing::Launcher>(...)`), and
// "剪裁" is offered only while one is registered. The template editor shows the editor inside a full
// page of its own, hands it the picture, the one configuration record and an awaited completion, and
// removes the page itself once the completion has run.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

#include "pictavo/model/configs.h"
#include "pictavo/model/editor_image.h"

namespace ImageEditing {

// The one record the template editor opens the image editor with (background, image and avatar):
// the image editor's own configuration, whose defaults are the values the app sets.
const pictavo::PictavoConfigs& templateEditorConfigs();

// ---- The launch

// The image editor's side.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // The main editor on `image` (a file, or the bytes of an asset picture), as the content of `page`
  // (it is given `page` as parent). Only `onImageEditingComplete` is set: it receives the edited PNG
  // and the editor waits for its task before it hides its notice; the template editor closes the page
  // when that task has run. The editor's own close control calls `closePage`: the page goes after that
  // handler and no callback is made.
  virtual QWidget* create(const pictavo::EditorImage& image, const pictavo::PictavoConfigs& configs,
                          pictavo::PictavoCallbacks callbacks, std::function<void()> closePage, QWidget* page) = 0;
};

// Whether an image editor is registered (without one, "剪裁" is not offered).
bool available();

// The full page that holds the image editor: on the navigator of the template editor's tab, or over
// the whole window when the template editor is itself a dialog. It removes itself after the handler
// that closes it has returned, and only once.
class EditorPage : public QWidget {
 public:
  explicit EditorPage(QWidget* parent = nullptr);
  void closePage();
  bool closing() const { return closing_; }

 private:
  bool closing_ = false;
};

// What the template editor does with the edited picture; the page is closed after it in every case.
using Completion = std::function<QCoro::Task<>(QByteArray png)>;

// Opens the image editor on `picturePath` (an asset path is handed over as its bytes, any other path
// as a file) on the navigator nearest to `anchor`. The page, or null when no editor is registered or
// the editor could not be made (logged).
EditorPage* open(QWidget* anchor, const QString& picturePath, Completion completion);

// The edited picture saved as a new file of the dated image folder and read back: its path and pixel
// size. Nothing when no image folder is configured (the image folder's notice has shown), and, after
// the error message "保存失败", when the bytes are empty, when the written file does not decode (it is
// removed again) or when anything else fails. The caller runs it under the busy overlay.
struct SavedPicture {
  QString path;
  QSize size;
};
std::optional<SavedPicture> saveEditedPicture(const QByteArray& png);

}  // namespace ImageEditing
