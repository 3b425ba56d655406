// The image editor's page on the UI thread, on a 4000 × 3000 photo (JPEG, quality 90):
//   one drag step of a layer (the move event and the repaint it causes), with a text and an emoji
//   layer on the picture, crossing the centre lines back and forth;
//   opening the editor on the JPEG file until the first frame that shows the picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <random>

#include "bench_photo.h"
#include "pictavo/page/editor_canvas.h"
#include "pictavo/page/pictavo.h"

using namespace pictavo;

namespace {

QString photoFile() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath("photo.jpg");
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bench::photoJpeg());
    return p;
  }();
  return path;
}

void send(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
  QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Measured and on screen: repaints then paint for real.
void untilShown(Pictavo* editor) {
  while ((!editor->imageDecoded() && !editor->imageFailed()) || !editor->windowHandle() ||
         !editor->windowHandle()->isExposed())
    QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_DragLayer(benchmark::State& state) {
  std::unique_ptr<Pictavo> editor(Pictavo::memory(bench::photoJpeg(), {}));
  editor->resize(1080, 720);
  editor->show();
  untilShown(editor.get());
  TextLayerData text;
  text.text = QStringLiteral("欢迎参加年度会议");
  text.background = 0xFF1565C0;
  LayerInit at;
  at.offset = {-200, -120};
  at.scale = 1.5;
  editor->addLayer(Layer::text(text, at));
  at.offset = {-30, 80};
  at.scale = 5;
  editor->addLayer(Layer::emoji(QStringLiteral("😀"), at));
  EditorCanvas* canvas = editor->canvas();
  canvas->repaint();
  const QPointF start = editor->editorCentre() + at.offset;
  send(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(canvas, QEvent::MouseMove, start + QPointF(6, 0), Qt::LeftButton);
  canvas->repaint();
  int step = 0;
  for (auto _ : state) {
    // Back and forth across the vertical centre line, as a hand does.
    const int k = step++ % 40;
    const double dx = k < 20 ? k * 4 : (40 - k) * 4;
    send(canvas, QEvent::MouseMove, start + QPointF(6 + dx, dx / 4), Qt::LeftButton);
    canvas->repaint();
  }
  send(canvas, QEvent::MouseButtonRelease, start, Qt::NoButton);
  state.SetLabel("4000x3000 JPEG, text and emoji layers, 1080x720 page");
}
BENCHMARK(BM_DragLayer)->Unit(benchmark::kMillisecond);

// From nothing to the first frame with the picture: the page made on the file, laid out, its file
// read and decoded, the picture drawn.
void BM_FirstFrame(benchmark::State& state) {
  const QString path = photoFile();
  QImage frame(1080, 720, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    std::unique_ptr<Pictavo> editor(Pictavo::file(path, {}));
    editor->resize(1080, 720);
    editor->show();
    while (!editor->canvas()->picturePainted()) {
      QApplication::processEvents();
      if (!editor->canvas()->picturePainted()) editor->canvas()->render(&frame);
    }
    state.PauseTiming();
    editor.reset();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.SetLabel("4000x3000 JPEG q90 file, 1080x720 page");
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
