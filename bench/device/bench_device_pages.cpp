// The device pages at size: the list with 1,000 bound devices (a re-list after a registry change, a
// search keystroke, a column sort, each with the event-loop work it causes, and the paint of one page
// of the table), and the search page while 200 discovered devices advertise ten times a second each
// (the longest event-loop turn over three seconds of real time).
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <qcoro/qcorotask.h>

#include "app_pages.h"
#include "ble/simulated_central.h"
#include "device_page.h"
#include "reactive/registry.h"
#include "search_device_page.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "store/box_store.h"
#include "time/qt_scheduler.h"
#include "utils/device_key.h"
#include "utils/log.h"
#include "widgets/paginated_table.h"

namespace {

// Given to both DeviceKey and the simulated central, so that the two sides agree.
const QByteArray kKey = "0123456789abcdef0123456789abcdef";

// The services the pages use, over a simulated central on the production scheduler.
struct Services {
  explicit Services(QList<SimDeviceSpec> sims = {}, SimulatedCentral::Options options = {}) {
    // The registry is shared by the whole process, so what an earlier benchmark registered has to
    // go first.
    Registry::instance().clear();
    DeviceKey::set(kKey);
    Registry::instance().put(std::make_shared<AppPages>());
    // The store lives in this object's temporary directory: it starts out empty, and the directory
    // is removed with the object.
    BoxStore::init(dir.path());
    auto central = std::make_shared<SimulatedCentral>(sims, kKey, Scheduler::instance(), options);
    ble = &BlePlusService::registerService(std::make_shared<BlePlusService>(central));
    auto devices = std::make_shared<BleDeviceService>();
    // Blocks, with an event loop running, until the service is ready, so the benchmarks can use it
    // straight away.
    QCoro::waitFor(devices->init());
    bound = &Registry::instance().put(devices);
  }
  ~Services() {
    // ble and bound point to registered services and must not be used after this. The directory
    // goes last, as a member, once the store in it is closed.
    Registry::instance().clear();
    BoxStore::closeForTests();
  }
  void bindMany(int n) {
    QList<BleDevicePtr> list;
    const char* names[] = {"RA_074_", "RD_026_", "RE_040_"};
    for (int i = 0; i < n; ++i) {
      BleAdvertisement ad;
      ad.name = QString::fromLatin1(names[i % 3]) + QString::number(i);
      // The high byte runs through 0 to 100 and the low byte is always 3. For i = 20, 140 % 101 =
      // 39 and the value is 39 * 256 + 3 = 9987.
      ad.manufacturerSpecificData << ManufacturerData{quint16(((i * 7) % 101) << 8 | 3), {}};
      // Each device gets its own name, address and times: the number is padded to four digits, one
      // time goes back a minute per device and the other a second.
      BleDevice d(ad, 1735689600000LL - i * 60000LL, QStringLiteral("会场桌牌%1").arg(i, 4, 10, QLatin1Char('0')),
                  BlePeripheral::fromAddress(0xA4C138000000ULL + quint64(i)), -60, 1735689600000LL - i * 1000LL);
      list << makeObservable(std::move(d));
    }
    // Assigned once as a complete list instead of device by device, and it replaces whatever was
    // bound before.
    bound->bleDevices.assign(list);
  }

  QTemporaryDir dir;
  BlePlusService* ble = nullptr;
  BleDeviceService* bound = nullptr;
};

// Runs the work that a change has queued, so the benchmarks time its consequences and not just the
// call that caused it.
void settle() {
  QApplication::processEvents();
  QApplication::sendPostedEvents();
}

// The page is really shown, at a fixed size, because a hidden widget would not be painted; the
// first layout and paint are done before the caller starts timing.
std::unique_ptr<DevicePage> shownList(int rowsPerPage = 10) {
  auto page = std::make_unique<DevicePage>();
  page->resize(1080, 680);
  page->table()->setRowsPerPage(rowsPerPage);
  page->show();
  settle();
  return page;
}

void BM_RelistAfterRegistryChange(benchmark::State& state) {
  Services s;
  s.bindMany(1000);
  // Declared after the services and so destroyed before them; the page must not outlive what it
  // listens to.
  auto page = shownList();
  for (auto _ : state) {
    // Announces a change though the list is the same, so each iteration repeats equal work.
    s.bound->bleDevices.notify();
    settle();
  }
}
BENCHMARK(BM_RelistAfterRegistryChange)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
  Services s;
  s.bindMany(1000);
  auto page = shownList();
  // The first text occurs in 100 of the 1000 bound names (0100 to 0199), the second in all of
  // them. Neighbouring texts differ, because QLineEdit signals no change when the same text is set
  // again.
  const QString texts[] = {QStringLiteral("桌牌01"), QStringLiteral("桌牌0"), QStringLiteral("a4c13800"), QStringLiteral("a4c1380")};
  int i = 0;
  for (auto _ : state) {
    page->searchField()->setText(texts[i++ % 4]);
    settle();
  }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_ColumnSort(benchmark::State& state) {
  Services s;
  s.bindMany(1000);
  auto page = shownList();
  const int column = int(state.range(0));
  for (auto _ : state) {
    page->table()->clickHeader(column);  // alternates the direction
    settle();
  }
}
BENCHMARK(BM_ColumnSort)->Arg(DevicePage::name)->Arg(DevicePage::battery)->Arg(DevicePage::type)->Unit(benchmark::kMillisecond);

void BM_PaintTablePage(benchmark::State& state) {
  Services s;
  s.bindMany(1000);
  auto page = shownList(int(state.range(0)));
  QTableView* view = page->table()->view();
  // repaint() paints before it returns, whereas update() would only queue the paint and leave
  // nothing to time.
  for (auto _ : state) view->viewport()->repaint();
}
BENCHMARK(BM_PaintTablePage)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The longest single event delivered from the event loop (a timer, an advert, a paint).
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    // Handling one event can deliver others through this same method. Only the outermost is timed,
    // as its time already holds the nested ones: a 12 ms timer that causes an 8 ms paint counts as
    // 12 ms.
    if (depth_++ > 0) {
      const bool r = QApplication::notify(receiver, event);
      --depth_;
      return r;
    }
    QElapsedTimer t;
    t.start();
    const bool r = QApplication::notify(receiver, event);
    --depth_;
    longestEventMs = std::max(longestEventMs, t.nsecsElapsed() / 1e6);
    return r;
  }
  // Public so that a benchmark can set it back to 0 when its measurement starts.
  double longestEventMs = 0;

 private:
  int depth_ = 0;
};

void BM_SearchPageWhileAdvertising(benchmark::State& state) {
  QList<SimDeviceSpec> sims;
  const char* names[] = {"RA_074_", "RD_026_", "RE_040_"};
  for (int i = 0; i < 200; ++i) {
    SimDeviceSpec d;
    d.name = QString::fromLatin1(names[i % 3]) + QString::number(i);
    d.address = 0xA4C139000000ULL + quint64(i);
    d.rssi = -40 - i % 50;
    // The offsets run from 500 to 2888 ms, past the 400 ms warm-up and within the 3000 ms run that
    // follows it.
    d.appearAfterMs = 500 + i * 12;  // arrivals spread over the measured seconds
    sims << d;
  }
  SimulatedCentral::Options options;
  // With all 200 devices present this asks for 2,000 adverts a second.
  options.advertiseIntervalMs = 100;
  for (auto _ : state) {
    // Set-up and warm-up happen inside the timed loop, so the benchmark's own time says little;
    // the counters below hold the result.
    Services s(sims, options);
    s.bindMany(100);
    auto page = std::make_unique<SearchDevicePage>();
    page->resize(1080, 680);
    page->show();
    // Warm up: the first frame and the scan start; the devices appear while it is measured.
    QElapsedTimer warm;
    warm.start();
    while (warm.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 50);
    int reports = 0;
    // Subscribed after the warm-up, so only reports of the measured stretch count. The
    // subscription is held in a variable to stay active until the end of the iteration.
    Subscription count = s.ble->eventBus.listen<DiscoveryEvent>([&](const DiscoveryEvent&) { ++reports; });
    // The cast relies on main creating a TimedApplication.
    auto* app = static_cast<TimedApplication*>(QApplication::instance());
    // Drops the long events of building and first showing the page.
    app->longestEventMs = 0;
    // One turn: everything pending at that moment, processed without waiting.
    double longestTurn = 0;
    int turns = 0;
    QElapsedTimer run, turn;
    run.start();
    while (run.elapsed() < 3000) {
      turn.start();
      QApplication::processEvents(QEventLoop::AllEvents);
      longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
      ++turns;
    }
    const double seconds = run.elapsed() / 1000.0;
    // One turn may deliver many events, so a long turn with short events points to a pile-up and
    // not to one slow handler.
    state.counters["longest_turn_ms"] = longestTurn;
    state.counters["longest_event_ms"] = app->longestEventMs;
    state.counters["reports_per_s"] = reports / seconds;
    state.counters["listed"] = page->model()->rowCount();
    std::printf("search page, 200 devices at 10 adverts/s: %d reports/s, longest turn %.2f ms, longest event %.2f ms, %d "
                "listed\n",
                int(reports / seconds), longestTurn, app->longestEventMs, page->model()->rowCount());
    (void)turns;
    page.reset();
  }
}
// One iteration is enough, as each lasts over three seconds of real time by design.
BENCHMARK(BM_SearchPageWhileAdvertising)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // A platform chosen by the caller is kept; the default must be set before the application is
  // constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TimedApplication app(argc, argv);
  // Log lines are dropped so that writing them does not weigh on the timings.
  log::setOutput([](log::Logger, log::Level, const QString&) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
