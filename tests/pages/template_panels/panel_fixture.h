#pragma once
// The real services in virtual time, a shown window to hold the panel under test, the shell's notice
// bar and global back, the image folder in the fixture's folder and a stand-in for the image editor.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <optional>

#include "global_back.h"
#include "image_editor_launch.h"
#include "notice_bar.h"
#include "page_fixture.h"
#include "utils/image_util.h"

// Records each launch; the test finishes or closes the edit as the operator would.
class StandInEditor : public ImageEditing::Launcher {
 public:
  struct Session {
    pictavo::EditorImage image;
    const pictavo::PictavoConfigs* configs = nullptr;
    pictavo::PictavoCallbacks callbacks;
    std::function<void()> closePage;
    QPointer<QWidget> page;
  };
  QWidget* create(const pictavo::EditorImage& image, const pictavo::PictavoConfigs& configs,
                  pictavo::PictavoCallbacks callbacks, std::function<void()> closePage, QWidget* page) override {
    sessions.append(Session{image, &configs, std::move(callbacks), std::move(closePage), page});
    auto* editor = new QLabel(QStringLiteral("image editor"), page);
    editor->setObjectName(QStringLiteral("standInEditor"));
    return editor;
  }
  QList<Session> sessions;
};

class PanelFixture : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    savedHooks = ImageUtil::hooks();
    ImageUtil::hooks().pickImageFile = [this] { return picked; };
    window = std::make_unique<QWidget>();
    window->resize(1080, 720);
    auto* l = new QVBoxLayout(window.get());
    l->setContentsMargins(0, 0, 0, 0);
    host = new QWidget;
    hostLayout = new QVBoxLayout(host);
    l->addWidget(host);
    bar = new NoticeBar(window.get(), *vs);
    back = std::make_unique<GlobalBack>(bar);
    GlobalBack::install(back.get());
    qApp->installEventFilter(back.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // Types into a line edit as the operator would: selects its text and types `text` over it, key by
  // key (an empty `text` deletes the selection).
  static void retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
      QTest::keyClick(e, Qt::Key_Delete);
    else
      typeText(e, text);
  }
  // Key presses carrying each character (QTest's own key clicks take Latin-1 only).
  static void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &release);
    }
  }
  static void paste(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
  }
  // Takes the focus elsewhere, as a click on the canvas would.
  void focusAway() {
    if (!sink) {
      sink = new QLineEdit;
      sink->setObjectName("focusSink");
      hostLayout->addWidget(sink);
      sink->show();
    }
    sink->setFocus();
    QApplication::processEvents();
  }

  void TearDown() override {
    qApp->removeEventFilter(back.get());
    back.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != window.get() && w->isVisible()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.reset();
    keep.clear();
    ImageUtil::hooks() = savedHooks;
    Registry::instance().remove<ImageEditing::Launcher>();
    PageFixture::TearDown();
  }

  // Shows `w` in the window, laid out, and returns it; `bound` (what its observables belong to) lives
  // as long as the window, as a panel's block does.
  template <typename W>
  W* show(W* w, std::shared_ptr<void> bound = {}) {
    if (bound) keep.push_back(std::move(bound));
    hostLayout->addWidget(w);
    w->show();
    QApplication::processEvents();
    return w;
  }

  // The notices go to the shell's bar instead of the recorder (for the closing order).
  void useNoticeBar() { Notices::install(std::shared_ptr<NoticePresenter>(bar, [](NoticePresenter*) {})); }

  StandInEditor& standIn() {
    if (!Registry::instance().has<ImageEditing::Launcher>())
      Registry::instance().put<ImageEditing::Launcher>(std::make_shared<StandInEditor>());
    return static_cast<StandInEditor&>(Registry::instance().find<ImageEditing::Launcher>());
  }

  // Writes a picture of `size` into the fixture's folder as `name`; its path.
  QString writePicture(const QString& name, QSize size, const char* format = "PNG") {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path, format));
    return path;
  }
  static QByteArray png(QSize size) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::red);
    return ImageUtil::uiImageToUint8List(img);
  }
  QString imageFolder() const { return *ConfigStore::to().imagePath; }
  // Every file under the image folder.
  QStringList imageFiles() const {
    QStringList out;
    QDir root(imageFolder());
    for (const QFileInfo& f : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      if (f.isDir()) {
        QDir year(f.filePath());
        for (const QFileInfo& day : year.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
          for (const QFileInfo& file : QDir(day.filePath()).entryInfoList(QDir::Files)) out << file.filePath();
      }
    }
    return out;
  }

  // The pointer enters or leaves a widget.
  static void hover(QWidget* w, bool on) {
    if (on) {
      QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
      QApplication::sendEvent(w, &e);
    } else {
      QEvent e(QEvent::Leave);
      QApplication::sendEvent(w, &e);
    }
  }

  // The first descendant of `root` of class T (our widgets have no meta-object of their own).
  template <typename T>
  static T* child(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>())
      if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
  }

  static TemplatePtr bareTemplate(int w = 800, int h = 480) {
    return std::make_shared<Template>(QStringLiteral("t1"), w, h, 1);
  }

  std::vector<std::shared_ptr<void>> keep;
  QLineEdit* sink = nullptr;
  std::optional<QString> picked;
  ImageUtil::Hooks savedHooks;
  std::unique_ptr<QWidget> window;
  QWidget* host = nullptr;
  QVBoxLayout* hostLayout = nullptr;
  NoticeBar* bar = nullptr;
  std::unique_ptr<GlobalBack> back;
};
