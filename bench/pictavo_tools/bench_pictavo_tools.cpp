// The image editor's tools on a 4000 × 3000 photo, on the offscreen platform at 1280 × 800:
//   the filter preview after a move of the strength slider (blend and repaint), the main editor's
//   redraw of its picture with the filters done returns, a paint stroke's move event with 500 strokes
//   on the canvas, and the emoji sheet opening (the set already checked; the check itself apart).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <memory>
#include <random>

#include "bench_photo.h"
#include "pictavo/model/color_matrix.h"
#include "pictavo/render/step_renderer.h"
#include "pictavo/tools/emoji/emoji_catalogue.h"
#include "pictavo/tools/emoji/emoji_editor.h"
#include "pictavo/tools/filter/filter_editor.h"
#include "pictavo/tools/paint/painting_editor.h"

using namespace pictavo;

namespace {

const QSize kWindow(1280, 800);
const QSizeF kBody(1280, 800 - 112);

template <typename Init>
Init initFor() {
  Init init;
  init.mainBodySize = kBody;
  const double s = std::min(kBody.width() / 4000, kBody.height() / 3000);
  init.mainImageSize = QSizeF(4000 * s, 3000 * s);
  return init;
}

EditorImage image() {
  EditorImage i;
  i.byteArray = QByteArray("unused: the picture is decoded");
  i.decoded = bench::photo();
  return i;
}

// Shows a page and lets the platform expose it, so repaint() paints at once.
void showExposed(QWidget* w) {
  w->resize(kWindow);
  w->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

const FilterModel& preset(const char* name) {
  for (const FilterModel& f : PresetFilters::presetFiltersList())
    if (f.name == QLatin1String(name)) return f;
  return PresetFilters::none();
}

void BM_FilterSliderMove(benchmark::State& state) {
  auto page = std::make_unique<FilterEditor>(image(), initFor<FilterEditorInitConfigs>());
  showExposed(page.get());
  page->onSelectFilter(preset("Clarendon"));
  page->pictureView()->repaint();  // the preset's picture is made once, outside the timing
  int stop = 0;
  for (auto _ : state) {
    stop = (stop + 7) % 101;
    page->slider()->setValue(stop);  // what a drag step does
    page->pictureView()->repaint();
  }
}

void BM_FilterPresetChange(benchmark::State& state) {
  auto page = std::make_unique<FilterEditor>(image(), initFor<FilterEditorInitConfigs>());
  showExposed(page.get());
  page->pictureView()->repaint();
  size_t i = 1;
  const auto& presets = PresetFilters::presetFiltersList();
  for (auto _ : state) {
    // Each preset once: its picture is made on its first choice and kept.
    page->onSelectFilter(presets[i]);
    page->pictureView()->repaint();
    i = i % (presets.size() - 1) + 1;
  }
}

void BM_FilterDoneMainRedraw(benchmark::State& state) {
  // What the operator waits for after done: the list, then the main editor's picture drawn anew
  // with it at the size of its body (its capture runs on a worker meanwhile).
  FilterEditorModel model;
  model.selectFilter(preset("Clarendon"));
  model.setFilterOpacity(0.8);
  QImage out(kBody.toSize(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    CaptureContent c;
    c.source = bench::photo();
    c.step.filters = model.activeFilters();
    c.bodySize = kBody;
    c.infos = imageInfosFor(bench::photo().size(), c.step.transformConfigs, kBody);
    out.fill(Qt::transparent);
    QPainter p(&out);
    paintStepPicture(p, c, QTransform());
    p.end();
    benchmark::DoNotOptimize(out.constBits());
  }
}

// 500 free-hand strokes on the canvas, a stroke being drawn; each move sends the event, then either
// lets the event loop paint what the move asked for (the new segment's area) or, as the worst case,
// repaints the whole canvas with the picture under it.
void paintMove(benchmark::State& state, bool wholeCanvas) {
  auto page = std::make_unique<PaintingEditor>(image(), initFor<PaintEditorInitConfigs>());
  showExposed(page.get());
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> x(20, 1200), y(20, 650);
  for (int i = 0; i < 500; ++i) {
    QList<QPointF> pts;
    QPointF p(x(rng), y(rng));
    for (int k = 0; k < 20; ++k) pts << (p += QPointF(3, std::sin(k * 0.5) * 4));
    page->paintCtrl().addPaintInfo(PaintedModel(0xFFFF0000, false, PaintModeE::freeStyle, pts, 1, 10));
  }
  PaintingCanvas* canvas = page->canvas();
  canvas->repaint();  // the 500 strokes drawn once
  canvas->pointerDown(QPointF(100, 100));
  double t = 0;
  for (auto _ : state) {
    t += 1;
    const QPointF at(100 + std::fmod(t, 1000), 100 + 200 * std::sin(t * 0.01));
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    if (wholeCanvas)
      canvas->repaint();
    else
      QApplication::processEvents();
  }
  canvas->pointerUp();
  if (canvas->cacheBuilds() > 2) state.SkipWithError("the strokes were drawn again while drawing");
}

void BM_PaintMoveWith500Strokes(benchmark::State& state) { paintMove(state, false); }
void BM_PaintMoveWith500StrokesWholeRepaint(benchmark::State& state) { paintMove(state, true); }

void BM_EmojiSheetOpens(benchmark::State& state) {
  EmojiSet::instance().catalogue();  // checked once per process, before
  QWidget host;
  showExposed(&host);
  RecentEmojiStorage none{[] { return QString(); }, [](const QString&) { return true; }};
  for (auto _ : state) {
    auto* sheet = new EmojiEditor(PictavoConfigs{}, [](std::optional<Layer>) {}, none, &host);
    sheet->setGeometry(0, 22, 1080, 300);
    sheet->show();
    sheet->repaint();
    state.PauseTiming();
    delete sheet;
    state.ResumeTiming();
  }
}

void BM_EmojiSetCheck(benchmark::State& state) {
  // The first opening in a process: what the emoji font draws as one picture, every emoji.
  const EmojiCatalogue& all = EmojiCatalogue::standard();
  for (auto _ : state) {
    EmojiDisplayCheck check(emojiFont(EmojiEditorTheme{}));
    int kept = 0;
    for (const CategoryEmoji& c : all.categories())
      for (const Emoji& e : c.emoji) kept += check.displayable(e.emoji);
    benchmark::DoNotOptimize(kept);
  }
}

}  // namespace

BENCHMARK(BM_FilterSliderMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterPresetChange)->Unit(benchmark::kMillisecond)->Iterations(42);
BENCHMARK(BM_FilterDoneMainRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMoveWith500Strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMoveWith500StrokesWholeRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmojiSheetOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmojiSetCheck)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (!m.contains(QLatin1String("propagateSizeHints"))) std::fprintf(stderr, "%s\n", qPrintable(m));
  });
  QApplication app(argc, argv);
  bench::photo();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
