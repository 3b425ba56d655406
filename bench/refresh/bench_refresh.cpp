// A batch of 200 simulated 2.66-inch labels that answer at once, through the real services in virtual
// time: the virtual duration beside the sum of the engine's waits for the same order of events, the CPU
// time per attempt of the whole process split into rendering plus encoding and everything else, and the
// longest single turn of the driver loop while the pool encoded.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "entities/ble_device.h"
#include "services/refresh_logs.h"
#include "services/template_service.h"
#include "sim_run.h"

namespace {

constexpr int kDevices = 200;

double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
double uiCpuMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }

QList<SimDeviceSpec> labels() {
  QList<SimDeviceSpec> out;
  for (int i = 0; i < kDevices; ++i) {
    SimDeviceSpec s;
    s.address = 0xA4C138000000ULL + quint64(i);
    s.name = QStringLiteral("RD_026_%1").arg(i);
    s.replyDelayMs = 0;
    s.mtu = 185;  // write length 182
    out << s;
  }
  return out;
}

// The engine's waits for attempts run back to back, each connected at its second check: one check
// pause, the pause after connecting and the pause after disconnecting, and the spacing of connection
// starts in steps of 3 s.
qint64 partWaits(int attempts) {
  qint64 t = 0, end = 0;
  std::optional<qint64> lastConnect;
  for (int i = 0; i < attempts; ++i) {
    t = end;
    while (lastConnect && t - *lastConnect < RefreshLogsService::kConnectSpacingMs) t += RefreshLogsService::kConnectSpacingMs;
    lastConnect = t;
    end = t + 1000 + RefreshLogsService::kPauseMs + RefreshLogsService::kPauseMs;
  }
  return end;
}

void BM_RefreshBatch(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir db;
    SimRun run(labels(), db.path(), SimRun::zeroLatency());
    const TemplatePtr templ = run.templates().getDeviceDefaultTemplate(DeviceType::RD_026).first();
    const QList<RefreshContentPtr> entries = run.entries(*templ);

    // A preview of the design was drawn before any refresh: the fonts are loaded once, not in the batch.
    benchmark::DoNotOptimize(templ->convertToImageList());

    const double cpu0 = cpuMs(), ui0 = uiCpuMs();
    run.start(entries, Side::a);
    run.run();
    const double batchCpu = cpuMs() - cpu0, uiCpu = uiCpuMs() - ui0;
    qint64 end = 0;
    int succeeded = 0;
    // The batch ends with the last attempt's finish (its result notice, after the last 1 s pause).
    for (const auto& c : run.changes()) end = std::max(end, c.t);
    for (const auto& n : run.notices()) end = std::max(end, n.t);
    for (const RefreshContentPtr& e : entries) succeeded += e->refreshLog()->value().status == RefreshStatus::transferSuccess;

    // Encoding ran on the workers: the process's time beyond this thread's. Rendering ran on this thread:
    // the same renders again, alone.
    const double ui1 = uiCpuMs();
    for (const RefreshContentPtr& e : entries) benchmark::DoNotOptimize(e->template_->convertToImageList());
    const double renderCpu = uiCpuMs() - ui1;
    const double encodeCpu = batchCpu - uiCpu;
    const double renderEncode = (renderCpu + encodeCpu) / kDevices;
    const double rest = (uiCpu - renderCpu) / kDevices;

    state.counters["virtual_s"] = end / 1000.0;
    state.counters["waits_s"] = partWaits(kDevices) / 1000.0;
    state.counters["succeeded"] = succeeded;
    state.counters["cpu_ms_per_attempt"] = batchCpu / kDevices;
    state.counters["render_encode_ms"] = renderEncode;
    state.counters["else_ms"] = rest;
    state.counters["longest_turn_ms"] = run.longestBusyStepMs();
    state.counters["longest_event_ms"] = run.longestStepMs();
    std::printf("batch of %d: virtual %.3f s, sum of waits %.3f s, %d succeeded; CPU per attempt %.3f ms "
                "(render+encode %.3f ms, everything else %.3f ms); longest turn while encoding %.2f ms, longest event "
                "%.2f ms\n",
                kDevices, end / 1000.0, partWaits(kDevices) / 1000.0, succeeded, batchCpu / kDevices,
                renderEncode, rest, run.longestBusyStepMs(), run.longestStepMs());
  }
}
BENCHMARK(BM_RefreshBatch)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
