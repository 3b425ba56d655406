#pragma once
// The editor page on the offscreen platform in virtual time: a picture made in memory, the real
// capture controller with its workers, and stand-in tools registered per test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

#include "pictavo/page/editor_canvas.h"
#include "pictavo/page/loading_dialog.h"
#include "pictavo/page/pictavo.h"
#include "pictavo/page/tool_registry.h"
#include "time/virtual_scheduler.h"
#include "utils/log.h"
#include "worker_spin.h"

namespace editor_test {

inline QByteArray encoded(const QImage& img, const char* format = "PNG", int quality = -1) {
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  img.save(&b, format, quality);
  return out;
}

// A picture with a gradient, so a wrong placement or filter shows.
inline QImage photo(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(40 + 180 * x / w, 60 + 150 * y / h, 120));
  return img;
}

inline pictavo::Layer textLayer(const QString& text, QPointF offset = {}, double scale = 1) {
  pictavo::TextLayerData d;
  d.text = text;
  d.color = 0xFFFFFFFF;
  d.background = 0xFF1565C0;
  pictavo::LayerInit init;
  init.offset = offset;
  init.scale = scale;
  return pictavo::Layer::text(d, init);
}

inline pictavo::Layer emojiLayer(QPointF offset = {}, double scale = 1) {
  pictavo::LayerInit init;
  init.offset = offset;
  init.scale = scale;
  return pictavo::Layer::emoji(QStringLiteral("😀"), init);
}

inline QCoro::Task<> markDone(QCoro::Task<> task, bool* done) {
  co_await std::move(task);
  *done = true;
}

}  // namespace editor_test

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Scheduler::setInstance(vs);
    previousOutput = log::setOutput([this](log::Logger, log::Level, const QString& framed) { logText += framed + '\n'; });
    pictavo::PictavoTools::instance() = {};
  }

  void TearDown() override {
    delete editor.data();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pictavo::PictavoTools::instance() = {};
    log::setOutput(previousOutput);
    Scheduler::setInstance(nullptr);
  }

  // The editor on `bytes` at 1080 × 720, shown, measured; a window of its own, or the page of
  // `window` (which then shows).
  pictavo::Pictavo* open(const QByteArray& bytes, pictavo::PictavoConfigs configs = {}, QWidget* window = nullptr) {
    pictavo::PictavoCallbacks callbacks;
    callbacks.onImageEditingComplete = [this](QByteArray png) { return complete(std::move(png)); };
    editor = pictavo::Pictavo::memory(bytes, callbacks, configs, window);
    if (window) window->show();
    editor->setPopPage([this] {
      ++pops;
      // As the owner does: the page goes after the handler that asked.
      editor->hide();
      editor->deleteLater();
    });
    editor->resize(1080, 720);
    editor->show();
    runUntil([this] { return editor && (editor->imageDecoded() || editor->imageFailed()); });
    return editor;
  }

  // The program's window: the shell's button comes first in it, then the editor's page on a photo
  // with an emoji layer. Returns the shell's button.
  QToolButton* openInShellWindow(QWidget& window) {
    window.resize(1120, 720);
    auto* shellButton = new QToolButton(&window);
    shellButton->setObjectName(QStringLiteral("shellButton"));
    open(editor_test::encoded(editor_test::photo(400, 300)), {}, &window);
    editor->move(40, 0);
    editor->addLayer(editor_test::emojiLayer());
    return shellButton;
  }

  // The owner's completion: records the bytes, waits for `release` when the test holds it.
  QCoro::Task<> complete(QByteArray png) {
    completions.push_back(png);
    dialogWhileCompleting = pictavo::LoadingDialog::instance().hasActiveOverlay();
    if (holdCompletion) {
      const Completer<> gate = completionGate;
      co_await gate.wait();
    }
    if (onComplete) onComplete();
  }

  // Virtual time and Qt's events (the capture workers answer in real time) until `done` holds.
  bool runUntil(const std::function<bool()>& done, int realMs = 20000) {
    return runWithWorkersUntil(*vs, done, realMs);
  }
  void advance(qint64 ms) {
    QApplication::processEvents();
    vs->advance(ms);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool runTask(QCoro::Task<> task) {
    bool done = false;
    editor_test::markDone(std::move(task), &done);
    return runUntil([&] { return done; });
  }

  // A key press (and release) as the platform sends it to the focused widget.
  void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget* to = nullptr) {
    QWidget* target = to ? to : (QApplication::focusWidget() ? QApplication::focusWidget() : editor.data());
    QKeyEvent over(QEvent::ShortcutOverride, key, mods);
    QApplication::sendEvent(target, &over);
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
  }

  // Mouse events on the canvas at canvas coordinates.
  void mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::LeftButton,
             Qt::MouseButtons buttons = Qt::LeftButton) {
    QWidget* c = editor->canvas();
    QMouseEvent e(type, pos, c->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(c, &e);
  }
  void press(QPointF p) { mouse(QEvent::MouseButtonPress, p); }
  void moveTo(QPointF p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
  void release(QPointF p) { mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
  void wheel(int angleY, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* c = editor->canvas();
    const QPointF at = editor->editorCentre();
    QWheelEvent e(at, c->mapToGlobal(at), QPoint(), QPoint(0, angleY), Qt::LeftButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c, &e);
  }

  // Canvas point of a layer's centre.
  QPointF centreOf(const pictavo::Layer& l) const { return editor->editorCentre() + l.offset; }
  pictavo::LayerList& layers() { return editor->stateManager().current().layers; }

  std::shared_ptr<VirtualScheduler> vs = std::make_shared<VirtualScheduler>();
  QPointer<pictavo::Pictavo> editor;
  int pops = 0;
  std::vector<QByteArray> completions;
  bool dialogWhileCompleting = false;
  bool holdCompletion = false;
  Completer<> completionGate;
  std::function<void()> onComplete;
  log::Output previousOutput;
  QString logText;
};
