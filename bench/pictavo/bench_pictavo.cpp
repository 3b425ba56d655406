// The image editor's export on a 4000 × 3000 photo, one core each:
//   our JPEG encoder against cjpeg -quality 100 -sample 1x1 -dct float on the same picture as PPM;
//   the final capture with filters, blur and three layers (before PNG), the PNG of its result, trimming.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <random>

#include "bench_photo.h"
#include "pictavo/model/color_matrix.h"
#include "pictavo/render/encode.h"
#include "pictavo/render/jpeg_encoder.h"
#include "pictavo/render/step_renderer.h"
#include "pictavo/render/trim.h"

using namespace pictavo;

namespace {

// The picture is written once, on the first call; later calls return the same path. The static
// directory keeps the file until the program exits.
QString ppmPath() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath("photo.ppm");
    bench::photo().convertToFormat(QImage::Format_RGB888).save(p, "PPM");
    return p;
  }();
  return path;
}

// A new encoder is made in each iteration, so its construction is part of the time.
void BM_OurJpegEncoder(benchmark::State& state) {
  const QImage& picture = bench::photo();  // made once, outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(JpegHealthyEncoder().encode(picture));
}

void BM_CjpegFloat(benchmark::State& state) {
  // Fetched before the loop, so that writing the PPM is not timed.
  const QString in = ppmPath();
  for (auto _ : state) {
    // The process's CPU time is not the benchmark thread's: real time is the measure here.
    QProcess p;
    // Starting the process and reading the PPM count towards the time; the JPEG itself goes to
    // /dev/null.
    p.start("cjpeg", {"-quality", "100", "-sample", "1x1", "-dct", "float", "-outfile", "/dev/null", in});
    // waitForFinished also returns false when cjpeg cannot be started, so a machine without it
    // reports an error instead of a figure.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) state.SkipWithError("cjpeg failed");
  }
}

CaptureContent editedStep() {
  EditorStateHistory step;
  for (const auto& f : PresetFilters::presetFiltersList())
    if (f.name == "Clarendon") step.filters = f.filters;
  // Appended after the loop, because the assignment there replaces the whole filter list.
  step.filters.push_back(ColorFilterAddons::opacity(0.8));
  step.blur = 2;
  step.layers.push_back(Layer::text({.text = "欢迎参加年度会议\nWelcome", .color = 0xFFFFFFFF, .background = 0xFF1565C0},
                                    {.offset = {0, -150}, .scale = 1.5}));
  step.layers.push_back(Layer::emoji("🎉", {.offset = {250, 120}, .scale = 5}));
  QList<QPointF> points;
  // x runs from 0 to 398 and y stays between 40 and 160, so the curve lies within the 400 x 200
  // size given to the painting.
  for (int i = 0; i < 200; ++i) points << QPointF(i * 2.0, 100 + 60 * std::sin(i * 0.1));
  step.layers.push_back(Layer::painting(
      {PaintedModel(0xFFFF0000, false, PaintModeE::freeStyle, points, 1, 8), {400, 200}, 1}, {.offset = {-200, 150}}));
  const QSizeF body(1280, 720);
  // `step` is copied, not moved, since the last initializer still reads its transformConfigs.
  return {bench::photo(), step, body, imageInfosFor(bench::photo().size(), step.transformConfigs, body)};
}

void BM_FinalCaptureBeforePng(benchmark::State& state) {
  // Built once outside the loop; the time covers rendering, finding the bounding box and cropping.
  const CaptureContent c = editedStep();
  for (auto _ : state) {
    const QImage out = renderStep(c, {2000, 2000});
    benchmark::DoNotOptimize(resizeCropRect(out, findBoundingBox(out)));
  }
}

void BM_PngOfTheCapture(benchmark::State& state) {
  const QImage out = renderStep(editedStep(), {2000, 2000});
  // The label shows the size of the encoded picture, without which the time says little.
  state.SetLabel(QString("%1x%2").arg(out.width()).arg(out.height()).toStdString());
  for (auto _ : state) benchmark::DoNotOptimize(encodePng(out));
}

void BM_TrimTransparentMargin(benchmark::State& state) {
  QImage framed(2000, 1500, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialized pixels, so the margin must be cleared before anything is drawn.
  framed.fill(Qt::transparent);
  // Leaves 100 pixels free left and right and 80 above and below. The temporary painter ends with
  // this statement, before the image is read.
  QPainter(&framed).drawImage(QRect(100, 80, 1800, 1340), bench::photo());
  for (auto _ : state) benchmark::DoNotOptimize(resizeCropRect(framed, findBoundingBox(framed)));
}

}  // namespace

// Iterations() fixes the loop counts, so the library does not repeat a benchmark until its minimum
// time is reached.
BENCHMARK(BM_OurJpegEncoder)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CjpegFloat)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FinalCaptureBeforePng)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PngOfTheCapture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrimTransparentMargin)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  // Must precede the application object, whose constructor picks the platform plugin; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Takes Qt's own options out of argv before the benchmark library parses the rest, and must
  // exist before text is drawn.
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
