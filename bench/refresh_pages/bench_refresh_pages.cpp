// The task detail page with 200 entries over 200 simulated table cards in virtual time: opening it
// (re-binding, storing, building and drawing the first frame), the press of "执行任务 " that starts
// the batch, and the longest event-loop turn while all 200 refresh with the page on screen (one turn:
// one virtual event, or one delivery of the workers' results, and the Qt events it causes, paints
// included). As in the program, the task list lies under the detail page and follows every save.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include <memory>

#include "app_pages.h"
#include "entities/ble_device.h"
#include "refresh_device_dialog.h"
#include "refresh_info_page.h"
#include "refresh_page.h"
#include "services/refresh_logs.h"
#include "services/template_service.h"
#include "sim_run.h"
#include "time/virtual_scheduler.h"

namespace {

constexpr int kEntries = 200;

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

QList<SimDeviceSpec> cards() {
  QList<SimDeviceSpec> out;
  for (int i = 0; i < kEntries; ++i) {
    SimDeviceSpec s;
    s.address = 0xA4C13A000000ULL + quint64(i);
    s.name = QStringLiteral("RA_074_%1").arg(i);
    s.battery = 30 + i % 70;
    s.replyDelayMs = 0;
    out << s;
  }
  return out;
}

struct Env {
  QTemporaryDir db;
  std::unique_ptr<SimRun> run;
  RefreshPtr task;
  // The tab's root, under the detail page: it hears the task's every save.
  std::unique_ptr<RefreshPage> list;

  Env() {
    run = std::make_unique<SimRun>(cards(), db.path(), SimRun::zeroLatency());
    Registry::instance().put(std::make_shared<AppPages>());
    list = std::make_unique<RefreshPage>();
    const TemplatePtr design = run->templates().getDeviceDefaultTemplate(DeviceType::RA_074).first();
    // Drawn once before, as the template list would have: fonts and pictures are loaded.
    benchmark::DoNotOptimize(design->convertToImageList());
    task = std::make_shared<Refresh>(QStringLiteral("bench-task"), QStringLiteral("大会场"), run->scheduler().nowMs(),
                                     DeviceType::RA_074, run->entries(*design));
  }
};

struct Shown {
  RefreshInfoLogic logic;
  std::unique_ptr<RefreshInfoPage> page;
  explicit Shown(const RefreshPtr& task) {
    logic.open(task);
    page = std::make_unique<RefreshInfoPage>(logic);
    page->resize(1080, 680);
    page->show();
    QApplication::processEvents();
    // The first frame, drawn now.
    benchmark::DoNotOptimize(page->grab());
  }
};

void BM_DetailPageOpens(benchmark::State& state) {
  Env env;
  double longest = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    auto shown = std::make_unique<Shown>(env.task);
    longest = std::max(longest, t.nsecsElapsed() / 1e6);
    state.PauseTiming();
    shown.reset();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["longest_open_ms"] = longest;
  std::printf("detail page of %d entries: longest opening %.1f ms\n", kEntries, longest);
}
BENCHMARK(BM_DetailPageOpens)->Unit(benchmark::kMillisecond)->Iterations(10);

RefreshDeviceDialog* openRefreshDialog(RefreshInfoPage* page) {
  page->refreshDevice();
  QApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<RefreshDeviceDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// The press of "执行任务 " on every entry: 200 new logs, 200 scans started, the task stored with its
// new log ids (and read back by the task list), the dialog closed; one event-loop turn.
void BM_ExecutePress(benchmark::State& state) {
  Env env;
  Shown shown(env.task);
  shown.page->selectAllVisible(true);
  QApplication::processEvents();
  std::vector<double> presses;
  for (auto _ : state) {
    state.PauseTiming();
    RefreshDeviceDialog* dialog = openRefreshDialog(shown.page.get());
    if (!dialog) {
      state.SkipWithError("no refresh dialog");
      return;
    }
    dialog->faceButtons().first()->click();
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    dialog->executeButton()->click();
    QApplication::processEvents();
    presses.push_back(t.nsecsElapsed() / 1e6);
    state.PauseTiming();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  std::sort(presses.begin(), presses.end());
  const double median = presses.empty() ? 0 : presses[presses.size() / 2];
  state.counters["median_press_ms"] = median;
  state.counters["longest_press_ms"] = presses.empty() ? 0 : presses.back();
  std::printf("the press of \"执行任务 \" on %d entries: median %.2f ms, longest %.2f ms\n", kEntries, median,
              presses.empty() ? 0 : presses.back());
}
BENCHMARK(BM_ExecutePress)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_LongestTurnWhileAllRefresh(benchmark::State& state) {
  for (auto _ : state) {
    Env env;
    Shown shown(env.task);
    RefreshInfoPage* page = shown.page.get();
    VirtualScheduler& vs = env.run->scheduler();
    RefreshLogsService& engine = env.run->engine();
    double longest = 0, longestPump = 0, longestCpu = 0;
    int turns = 0;
    std::vector<double> all;
    // Wall time, which a busy machine stretches when it takes the core away, and this thread's own CPU time.
    auto timed = [&](const std::function<void()>& turn, double& into) {
      QElapsedTimer t;
      const double cpu0 = threadCpuMs();
      t.start();
      turn();
      const double ms = t.nsecsElapsed() / 1e6;
      into = std::max(into, ms);
      longestCpu = std::max(longestCpu, threadCpuMs() - cpu0);
      all.push_back(ms);
      ++turns;
    };

    // Every card ticked, "刷新设备", face A, "执行任务 ".
    timed([&] { page->selectAllVisible(true); QApplication::processEvents(); }, longest);
    RefreshDeviceDialog* dialog = openRefreshDialog(page);
    if (!dialog) {
      state.SkipWithError("no refresh dialog");
      return;
    }
    dialog->faceButtons().first()->click();
    // The press of "执行任务 ": the batch starts and the task is stored with its 200 new log ids.
    double start = 0;
    timed([&] { dialog->executeButton()->click(); QApplication::processEvents(); }, start);
    all.clear();
    longestCpu = 0;

    auto ended = [&] {
      for (const RefreshContentPtr& e : env.task->contents) {
        const RefreshLogPtr l = e->refreshLog();
        if (!l) return false;
        const RefreshStatus s = l->value().status;
        if (s != RefreshStatus::transferSuccess && s != RefreshStatus::notFound && l->value().retryCount < RefreshLogsService::kMaxRetries)
          return false;
      }
      return true;
    };
    QElapsedTimer wall;
    wall.start();
    while (!ended() && (!vs.idle() || engine.binsInProgress() > 0) && wall.elapsed() < 600000) {
      // A bin in the pool: the clock waits for it; each delivery of results is a turn.
      while (engine.binsInProgress() > 0) {
        timed([] { QApplication::processEvents(); }, longestPump);
        if (engine.binsInProgress() > 0) QThread::usleep(50);
      }
      timed([&] {
        vs.step();
        QApplication::processEvents();
      }, longest);
    }
    int succeeded = 0;
    for (const RefreshContentPtr& e : env.task->contents)
      succeeded += e->refreshLog() && e->refreshLog()->value().status == RefreshStatus::transferSuccess;
    const double worst = std::max(longest, longestPump);
    std::sort(all.begin(), all.end());
    auto quantile = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(q * double(all.size())))]; };
    const long over16 = long(std::count_if(all.begin(), all.end(), [](double ms) { return ms >= 16.0; }));
    state.counters["p99_turn_ms"] = quantile(0.99);
    state.counters["p999_turn_ms"] = quantile(0.999);
    state.counters["turns_over_16ms"] = double(over16);
    state.counters["longest_turn_cpu_ms"] = longestCpu;
    state.counters["longest_turn_ms"] = worst;
    state.counters["longest_virtual_event_ms"] = longest;
    state.counters["longest_worker_delivery_ms"] = longestPump;
    state.counters["batch_start_ms"] = start;
    state.counters["turns"] = turns;
    state.counters["succeeded"] = succeeded;
    std::printf("%d entries refreshing with the page shown: %d succeeded, %d turns; longest turn while they refresh "
                "%.2f ms (virtual event %.2f ms, workers' delivery %.2f ms); the press that starts the batch %.2f ms; "
                "%.1f s of real time; p99 %.2f ms, p99.9 %.2f ms, %ld turns of 16 ms or more, longest turn in CPU time %.2f ms\n",
                kEntries, succeeded, turns, worst, longest, longestPump, start, wall.elapsed() / 1000.0, quantile(0.99),
                quantile(0.999), over16, longestCpu);
  }
}
BENCHMARK(BM_LongestTurnWhileAllRefresh)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
