// The crop tool opened from the real main editor on a 4000 × 3000 photo (JPEG, quality 90), 1080 × 720:
//   one move of a corner drag (the move event and the repaint it causes), at the fit zoom and zoomed
//   in three times;
//   done after every animation has ended, until the page hands its transform back (the main editor
//   re-maps its layers and records the step inside that time);
//   making the picture's two levels (fit and sharp) with a filter and a blur, once per size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWindow>
#include <cmath>
#include <memory>
#include <random>

#include "bench_photo.h"
#include "pictavo/page/editor_bars.h"
#include "pictavo/page/pictavo.h"
#include "pictavo/page/tool_registry.h"
#include "pictavo/model/color_matrix.h"
#include "pictavo/tools/crop_rotate/crop_picture.h"
#include "pictavo/tools/crop_rotate/crop_rotate_editor.h"

using namespace pictavo;

namespace {

void send(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void runFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The main editor measured and shown, the crop tool opened and faded in.
struct Opened {
  std::unique_ptr<Pictavo> editor;
  CropRotateEditor* tool = nullptr;
};
Opened openTool() {
  Opened o;
  o.editor.reset(Pictavo::memory(bench::photoJpeg(), {}));
  o.editor->resize(1080, 720);
  o.editor->show();
  while (!o.editor->imageDecoded() || !o.editor->windowHandle() || !o.editor->windowHandle()->isExposed())
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  o.editor->bottomBar()->tools()[2]->click();
  while (!o.editor->openSubEditor()) QApplication::processEvents(QEventLoop::AllEvents, 5);
  o.tool = dynamic_cast<CropRotateEditor*>(o.editor->openSubEditor());
  runFor(700);  // the fade and the frame's fade-in
  return o;
}

void BM_CornerDragMove(benchmark::State& state) {
  registerCropRotateTool();
  Opened o = openTool();
  CropRotateState& s = o.tool->state();
  if (state.range(0)) {
    s.keyboardZoom(1);
    s.keyboardZoom(1);
    runFor(400);
  }
  CropRotateView* view = o.tool->view();
  view->repaint();
  while (!o.tool->picture().sharpReady()) QApplication::processEvents(QEventLoop::AllEvents, 5);
  const QPointF corner = s.painterToBody().map(s.cropRect().bottomRight() - QPointF(2, 2));
  send(view, QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
  send(view, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
  send(view, QEvent::MouseMove, corner - QPointF(6, 6), Qt::NoButton, Qt::LeftButton);
  runFor(5);  // updates are taken from 1 ms after the start
  view->repaint();
  int step = 0;
  for (auto _ : state) {
    // In and out along the diagonal, as a hand does.
    const int k = step++ % 60;
    const double d = 6 + (k < 30 ? k : 60 - k) * 5;
    send(view, QEvent::MouseMove, corner - QPointF(d, d * 0.6), Qt::NoButton, Qt::LeftButton);
    view->repaint();
  }
  if (s.cropRect() == s.viewRect()) state.SkipWithError("the drag did not reach the crop");
  send(view, QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);
  state.SetLabel(state.range(0) ? "4000x3000 JPEG, zoom 3, 1080x720 page" : "4000x3000 JPEG, fit zoom, 1080x720 page");
  PictavoTools::instance().cropRotate = nullptr;
}
BENCHMARK(BM_CornerDragMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DoneAfterAnimations(benchmark::State& state) {
  registerCropRotateTool();
  for (auto _ : state) {
    state.PauseTiming();
    Opened o = openTool();
    CropRotateState& s = o.tool->state();
    // A square crop turned a quarter, zoomed and panned, every animation run out.
    s.updateAspectRatio(1);
    s.rotate();
    s.keyboardZoom(0.6);
    runFor(400);
    s.keyboardPan({20, 0});
    runFor(400);
    QPointer<CropRotateEditor> tool = o.tool;
    state.ResumeTiming();
    tool->done();
    while (tool && !tool->result().isCompleted()) QApplication::processEvents();
    state.PauseTiming();
    if (o.editor->stateManager().historyPosition != 1) state.SkipWithError("no step recorded");
    runFor(400);
    o.editor.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.SetLabel("4000x3000 JPEG, square crop turned and zoomed, main editor records the step");
  PictavoTools::instance().cropRotate = nullptr;
}
BENCHMARK(BM_DoneAfterAnimations)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_PictureLevels(benchmark::State& state) {
  const QImage source = decodePicture(bench::photoJpeg());
  const ColorFilters filters = PresetFilters::presetFiltersList().at(1).filters;
  const bool sharp = state.range(0);
  for (auto _ : state) {
    const QSize pixels = sharp ? QSize(3044, 2283) : QSize(761, 571);
    benchmark::DoNotOptimize(CropPicture::makeLevel(source, pixels, filters, 2, {810.67, 608}).constBits());
  }
  state.SetLabel(sharp ? "sharp level 3044x2283 (a worker makes it), filter and blur 2" : "fit level 761x571, filter and blur 2");
}
BENCHMARK(BM_PictureLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
