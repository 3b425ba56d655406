// The log page and the dashboard over 100,000 attempt logs: a search keystroke, a sort, one running
// log's status change (with the rows it repaints and whether the table was re-listed), a batch of 200
// new logs arriving, and opening the dashboard. Each measurement includes the repaint that follows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "app_pages.h"
#include "entities/template.h"
#include "main_page.h"
#include "reactive/registry.h"
#include "refresh_logs_page.h"
#include "services/refresh_logs.h"
#include "store/box_store.h"
#include "time/virtual_scheduler.h"
#include "utils/log.h"
#include "widgets/paginated_table.h"

namespace {

constexpr int kLogs = 100000;

struct Env {
  QTemporaryDir dir;
  std::shared_ptr<VirtualScheduler> vs = std::make_shared<VirtualScheduler>();
  RefreshLogsService* engine = nullptr;
  QList<TemplatePtr> templates;

  Env() {
    log::setOutput([](log::Logger, log::Level, const QString&) {});
    Scheduler::setInstance(vs);
    Registry::instance().put(std::make_shared<AppPages>());
    BoxStore::init(dir.filePath("db"));
    auto e = std::make_shared<RefreshLogsService>();
    engine = &Registry::instance().put(e);
    // Fifty templates shared by the logs, statuses of every kind, a week and more of times.
    for (int i = 0; i < 50; ++i) {
      auto t = std::make_shared<Template>(QStringLiteral("t%1").arg(i), 296, 152, 1);
      t->name.set(QStringLiteral("模板 %1 会议").arg(i));
      templates << t;
    }
    QList<RefreshLogPtr> logs;
    logs.reserve(kLogs);
    const qint64 now = vs->nowMs();
    for (int i = 0; i < kLogs; ++i) {
      RefreshLog l;
      l.id = QStringLiteral("log-%1").arg(i);
      l.template_ = templates[i % templates.size()];
      l.deviceName = QStringLiteral("桌牌 %1").arg(i % 997);
      l.deviceId = QStringLiteral("A4C138%1").arg(i % 65536, 6, 16, QLatin1Char('0')).toUpper();
      l.status = RefreshStatus::Value(i % RefreshStatus::count);
      l.createTime = now - qint64(i) * 9000;
      if (i % 3) l.startTime = l.createTime + 100;
      if (i % 4) l.endTime = l.createTime + 5000;
      logs << makeObservable(std::move(l));
    }
    engine->refreshLogs.assign(logs);
  }
};

std::unique_ptr<Env>& envHolder() {
  static std::unique_ptr<Env> e;
  return e;
}
Env& env() {
  if (!envHolder()) envHolder() = std::make_unique<Env>();
  return *envHolder();
}

void settle() {
  env().vs->advance(0);
  QApplication::processEvents();
}

struct LogsPage {
  std::unique_ptr<RefreshLogsPage> page;
  int rowsChanged = 0;
  int resets = 0;
  LogsPage() {
    env();
    page = std::make_unique<RefreshLogsPage>();
    page->resize(1000, 720);
    page->show();
    settle();
    QObject::connect(page->table()->pageModel(), &QAbstractItemModel::dataChanged, page.get(),
                     [this](const QModelIndex& a, const QModelIndex& b) { rowsChanged += b.row() - a.row() + 1; });
    QObject::connect(page->table()->pageModel(), &QAbstractItemModel::modelReset, page.get(), [this] { ++resets; });
  }
};

std::unique_ptr<LogsPage>& logsPageHolder() {
  static std::unique_ptr<LogsPage> p;
  return p;
}
LogsPage& logsPage() {
  if (!logsPageHolder()) logsPageHolder() = std::make_unique<LogsPage>();
  return *logsPageHolder();
}

// One keyword per iteration, `strokes` in turn; the search is cleared afterwards.
void searchKeystrokes(benchmark::State& state, const QStringList& strokes) {
  LogsPage& p = logsPage();
  int i = 0;
  for (auto _ : state) {
    p.page->setKeyword(strokes[i++ % strokes.size()]);
    settle();
  }
  p.page->setKeyword(QString());
  settle();
}

void BM_LogsSearchKeystroke(benchmark::State& state) {
  // Typing "a4c1380f", then deleting it again: broad and narrow results in turn.
  const QString word = QStringLiteral("a4c1380f");
  QStringList strokes;
  for (int i = 1; i <= word.size(); ++i) strokes << word.left(i);
  for (int i = word.size() - 1; i >= 0; --i) strokes << word.left(i);
  searchKeystrokes(state, strokes);
}
BENCHMARK(BM_LogsSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(32);

void BM_LogsSearchKeystrokeDeviceName(benchmark::State& state) {
  searchKeystrokes(state, {QStringLiteral("桌"), QStringLiteral("桌牌"), QStringLiteral("桌牌 9"),
                           QStringLiteral("桌牌 99"), QStringLiteral("桌牌 9"), QStringLiteral("桌牌")});
}
BENCHMARK(BM_LogsSearchKeystrokeDeviceName)->Unit(benchmark::kMillisecond)->Iterations(12);

void BM_LogsSort(benchmark::State& state) {
  LogsPage& p = logsPage();
  const int column = int(state.range(0));
  for (auto _ : state) {
    p.page->table()->clickHeader(column);
    settle();
  }
}
BENCHMARK(BM_LogsSort)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_LogsStatusChangeOfOneRunningLog(benchmark::State& state) {
  LogsPage& p = logsPage();
  const RefreshLogPtr log = p.page->source()->rows()[3];
  p.rowsChanged = 0;
  p.resets = 0;
  int i = 0;
  for (auto _ : state) {
    log->update([&](RefreshLog& l) { l.status = (i++ % 2) ? RefreshStatus::transferring : RefreshStatus::connecting; });
    settle();
  }
  state.counters["rowsRepaintedPerChange"] = double(p.rowsChanged) / double(state.iterations());
  state.counters["relists"] = p.resets;
}
BENCHMARK(BM_LogsStatusChangeOfOneRunningLog)->Unit(benchmark::kMicrosecond);

// A batch of 200 puts its logs at the top one by one in one call; the table re-lists once, a turn
// later. The longer of the two turns is what the event loop feels.
void BM_LogsBatchOf200Arrives(benchmark::State& state) {
  LogsPage& p = logsPage();
  RefreshLogsService& engine = *env().engine;
  double longest = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 200; ++i) {
      RefreshLog l;
      l.id = QStringLiteral("batch-%1").arg(i);
      l.template_ = env().templates[0];
      l.deviceName = QStringLiteral("新桌牌");
      l.deviceId = QStringLiteral("A4C1380FFF%1").arg(i, 2, 16, QLatin1Char('0'));
      l.createTime = env().vs->nowMs();
      engine.refreshLogs.insert(0, makeObservable(std::move(l)));
    }
    const double insertMs = t.nsecsElapsed() / 1e6;
    t.restart();
    settle();
    longest = std::max({longest, insertMs, t.nsecsElapsed() / 1e6});
    state.PauseTiming();
    engine.refreshLogs.update([](QList<RefreshLogPtr>& all) { all.remove(0, 200); });
    settle();
    state.ResumeTiming();
  }
  state.counters["longestTurnMs"] = longest;
  (void)p;
}
BENCHMARK(BM_LogsBatchOf200Arrives)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DashboardOpens(benchmark::State& state) {
  env();
  for (auto _ : state) {
    auto page = std::make_unique<MainPage>();
    page->resize(980, 680);
    page->show();
    QApplication::processEvents();
    state.PauseTiming();
    page.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DashboardOpens)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform's note on every shown window would drown the figures.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (!m.contains(QLatin1String("propagateSizeHints"))) std::fprintf(stderr, "%s\n", qPrintable(m));
  });
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The widgets and the services go while the application still runs.
  logsPageHolder().reset();
  envHolder().reset();
  Registry::instance().clear();
  BoxStore::closeForTests();
  Scheduler::setInstance(nullptr);
  return 0;
}
