// Template rendering on the UI thread: the layer list of each panel size's default built-in
// template, and the whole toBin (layers, then encoding in the worker pool).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
