// Template rendering on the UI thread: the layer list of each panel size's default built-in
// template, and the whole toBin (layers, then encoding in the worker pool). First, before anything
// has grown the heap: the peak memory of a bin of 2,500 blocks (layers composited as drawn).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <sys/resource.h>

#include <cstdio>
#include <qcoro/qcorotask.h>

#include "services/system_templates.h"
#include "services/worker_pool.h"
#include "entities/template.h"

namespace {

TemplatePtr builtIn(int index) { return Template::fromJson(systemTemplateMaps().at(index).toMap()); }

// 0: 800 x 480 default (8 blocks), 6: 800 x 480 fashion (picture background, 6 blocks), 9: 296 x 152.
void BM_ConvertToImageList(benchmark::State& state) {
  const TemplatePtr t = builtIn(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(t->convertToImageList());
  state.SetLabel(QStringLiteral("%1x%2, %3 blocks").arg(t->width).arg(t->height).arg(t->blocks.size()).toStdString());
}
BENCHMARK(BM_ConvertToImageList)->Arg(0)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_ToBin(benchmark::State& state) {
  const TemplatePtr t = builtIn(int(state.range(0)));
  const DeviceType type = t->width == 800 ? DeviceType::RA_074 : DeviceType::RD_026;
  WorkerPool pool;
  for (auto _ : state) benchmark::DoNotOptimize(QCoro::waitFor(t->toBin(type, pool)));
}
BENCHMARK(BM_ToBin)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);

// Peak resident memory of this process so far, in MB.
long peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

void reportManyBlocksPeak() {
  Template many("many", 296, 152, 1);
  for (int i = 0; i < 2500; ++i)
    many.blocks.append(std::make_shared<QrCodeBlock>(KeyValueForm("k", BlockType::qrCode, "x"), QSizeF(4, 4)));
  WorkerPool pool;
  const long before = peakRssMb();
  const bool made = !QCoro::waitFor(many.toBin(DeviceType::RD_026, pool)).isEmpty();
  std::printf("bin of 2,500 blocks (296 x 152): %s, peak memory grew %ld MB   target: under 150 MB "
              "(as a list of layers: about 450 MB)\n\n",
              made ? "made" : "NOT MADE", peakRssMb() - before);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  reportManyBlocksPeak();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
