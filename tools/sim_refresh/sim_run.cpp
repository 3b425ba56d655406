#include "sim_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <lzo/lzo1x.h>
#include <stdexcept>

#include "entities/ble_device.h"
#include "entities/info.h"
#include "reactive/registry.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "services/refresh_logs.h"
#include "services/sim_panels.h"
#include "services/template_service.h"
#include "store/box_store.h"
#include "time/virtual_scheduler.h"
#include "utils/bin_data.h"
#include "utils/bitmap_encoder.h"
#include "utils/device_key.h"
#include "utils/image_bin.h"
#include "utils/log.h"

namespace {

void ensureApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "sim_refresh";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives for the process
}

template <typename T>
QCoro::Task<> markDone(QCoro::Task<T> task, bool* done) {
  co_await std::move(task);
  *done = true;
}

// Runs a start-up coroutine to its end on the virtual clock.
template <typename T>
void await(QCoro::Task<T> task, VirtualScheduler& s) {
  bool done = false;
  QCoro::Task<> w = markDone(std::move(task), &done);
  s.runUntil([&] { return done; }, 60000);
  if (!done) throw std::runtime_error("start-up step did not finish");
}

log::Output& previousLogOutput() {
  static log::Output out;
  return out;
}

}  // namespace

class SimRun::Presenter : public NoticePresenter {
 public:
  explicit Presenter(SimRun* run) : run_(run) {}
  void notice(const Notice& n) override { run_->notices_.append({run_->seq_++, run_->elapsed(), n}); }
  void message(const MessageDialog&) override {}

 private:
  SimRun* run_;
};

SimulatedCentral::Options SimRun::zeroLatency() {
  SimulatedCentral::Options o;
  o.connectDelayMs = 0;
  o.discoverDelayMs = 0;
  o.writeLatencyMs = 0;
  return o;
}

const QByteArray& SimRun::signingKey() {
  static const QByteArray key = DeviceKey::fromEnvironment().value_or(QByteArray("sim-refresh-signing-string-0001"));
  return key;
}

SimRun::SimRun(QList<SimDeviceSpec> devices, const QString& dbFolder, SimulatedCentral::Options options)
    : specs_(devices) {
  ensureApplication();
  previousLogOutput() = log::setOutput([this](log::Logger, log::Level, const QString& framed) {
    logText_ += framed;
    logText_ += QLatin1Char('\n');
  });
  scheduler_ = std::make_shared<VirtualScheduler>();
  Scheduler::setInstance(scheduler_);
  Registry::instance().clear();
  DeviceKey::set(signingKey());
  presenter_ = std::make_shared<Presenter>(this);
  Notices::install(presenter_);
  BoxStore::init(dbFolder);

  central_ = std::make_shared<SimulatedCentral>(devices, signingKey(), *scheduler_, options);
  // As in the program: the panels' pictures for a checker outside, when asked for.
  if (const QString panels = qEnvironmentVariable("NORVANE_SIM_PANELS"); !panels.isEmpty())
    SimPanels::attach(*central_, devices, panels);
  BlePlusService::registerService(std::make_shared<BlePlusService>(central_));

  auto bound = std::make_shared<BleDeviceService>(BoxStore::deviceBox());
  Registry::instance().put(bound);
  await(bound->init(), *scheduler_);
  // Every simulated device is bound, as a stored record of an earlier scan (no live handle yet).
  const qint64 now = scheduler_->nowMs();
  QList<BleDevicePtr> boundDevices;
  for (const SimDeviceSpec& description : devices) {
    const SimulatedDevice* sim = central_->device(description.address);
    BleDevice d(sim->advertisement(), now, QString(), BlePeripheral::fromAddress(description.address), description.rssi, now);
    boundDevices.append(makeObservable(std::move(d)));
  }
  bound->bleDevices.assign(boundDevices);

  auto templates = std::make_shared<TemplateService>();
  Registry::instance().put(templates);
  await(templates->init(), *scheduler_);

  engine_ = std::make_shared<RefreshLogsService>(BoxStore::refreshLogBox());
  await(engine_->init(), *scheduler_);
  Registry::instance().put(engine_);

  listSub_ = engine_->refreshLogs.listen([this] {
    // New logs come in at the front: the first one already watched ends the new ones.
    for (const RefreshLogPtr& l : engine_->refreshLogs) {
      if (watched_.count(l.get())) break;
      watch(l);
    }
  });
  batchStart_ = scheduler_->elapsedMs();
}

SimRun::~SimRun() {
  listSub_.reset();
  watched_.clear();
  Notices::install(nullptr);
  Registry::instance().clear();
  engine_.reset();
  central_.reset();
  BoxStore::closeForTests();
  DeviceKey::set(std::nullopt);
  Scheduler::setInstance(nullptr);
  log::setOutput(previousLogOutput());
}

BlePlusService& SimRun::ble() { return BlePlusService::to(); }
BleDeviceService& SimRun::bound() { return BleDeviceService::to(); }
TemplateService& SimRun::templates() { return TemplateService::to(); }
RefreshLogsService& SimRun::engine() { return *engine_; }

QList<RefreshContentPtr> SimRun::entries(const Template& templ, const Info* record) const {
  QList<RefreshContentPtr> out;
  for (const BleDevicePtr& d : BleDeviceService::to().bleDevices) {
    auto entry = std::make_shared<RefreshContent>(d, templ.copy());
    if (record) entry->synchronizationInformation(*record);
    out.append(entry);
  }
  // The bound list is newest first; the entries follow the devices' order.
  std::stable_sort(out.begin(), out.end(), [this](const RefreshContentPtr& a, const RefreshContentPtr& b) {
    auto pos = [this](const RefreshContentPtr& e) {
      const quint64 address = e->bleDevice->value().peripheral.address();
      const auto& descriptions = specs_;
      for (int i = 0; i < descriptions.size(); ++i)
        if (descriptions[i].address == address) return i;
      return int(descriptions.size());
    };
    return pos(a) < pos(b);
  });
  return out;
}

void SimRun::start(const QList<RefreshContentPtr>& entries, Side side) {
  batchStart_ = scheduler_->elapsedMs();
  engine_->createRefreshBatch(entries, side);
}

qint64 SimRun::elapsed() const { return scheduler_->elapsedMs() - batchStart_; }

void SimRun::watch(const RefreshLogPtr& log) {
  const void* key = log.get();
  if (watched_.count(key)) return;
  const RefreshStatus first = log->value().status;
  changes_.append({seq_++, elapsed(), log->value().deviceId, first});
  std::weak_ptr<Observable<RefreshLog>> weak = log;
  watched_[key] = {first, log->listen([this, key, weak] {
                     auto l = weak.lock();
                     if (!l) return;
                     auto& last = watched_[key].first;
                     if (l->value().status == last) return;
                     last = l->value().status;
                     changes_.append({seq_++, elapsed(), l->value().deviceId, last});
                     if (onChange) onChange(changes_.last());
                   })};
}

void SimRun::pumpWorkers() {
  // A bin in the pool: the clock must not move until its result is back on this thread. Nothing else
  // runs meanwhile, so the order of events does not depend on how fast the workers are.
  QElapsedTimer waited;
  waited.start();
  while (engine_->binsInProgress() > 0) {
    QElapsedTimer t;
    t.start();
    QCoreApplication::processEvents();
    longestBusyStepMs_ = std::max(longestBusyStepMs_, t.nsecsElapsed() / 1e6);
    if (engine_->binsInProgress() > 0) QThread::usleep(50);
    if (waited.elapsed() > 120000) throw std::runtime_error("a bin did not come back from the workers");
  }
  QCoreApplication::processEvents();
}

bool SimRun::run(const std::function<bool()>& done, qint64 maxMs) {
  const qint64 limit = scheduler_->elapsedMs() + maxMs;
  for (;;) {
    pumpWorkers();
    if (done && done()) return true;
    if (scheduler_->idle()) return !done;
    if (scheduler_->elapsedMs() > limit) return false;
    QElapsedTimer t;
    t.start();
    scheduler_->step();
    longestStepMs_ = std::max(longestStepMs_, t.nsecsElapsed() / 1e6);
  }
}

QList<RefreshStatus> SimRun::statuses(const QString& deviceId) const {
  QList<RefreshStatus> out;
  for (const StatusChange& c : changes_)
    if (c.deviceId == deviceId) out.append(c.status);
  return out;
}

QList<qint64> SimRun::timesOf(const QString& deviceId, RefreshStatus status) const {
  QList<qint64> out;
  for (const StatusChange& c : changes_)
    if (c.deviceId == deviceId && c.status == status) out.append(c.t);
  return out;
}

SimRun::BitmapMatch SimRun::bitmapOf(const RefreshContent& entry) {
  const BleDevice& d = entry.bleDevice->value();
  const SimulatedDevice* sim = central_->device(d.peripheral.address());
  if (!sim || !sim->rebuilt() || !entry.template_ || !d.type()) return BitmapMatch::none;
  return sim->rebuilt()->bitmap == expectedPanelBitmap(*entry.template_, *d.type()) ? BitmapMatch::same
                                                                                    : BitmapMatch::differs;
}

QByteArray expectedPanelBitmap(const Template& templ, DeviceType type) {
  static const bool lzoReady = lzo_init() == LZO_E_OK;
  if (!lzoReady) throw std::runtime_error("lzo unavailable");
  BitmapMessage message{{templ.flattenedLayers()}, type.colorValues(), type.rotation()};
  const BinData bin(imgImagesToBin(message), Side::a);
  QByteArray plain;
  for (const QByteArray& packet : bin.packets) {
    QByteArray block(ImageBinUtil::kBlockSize, '\0');
    lzo_uint outLen = lzo_uint(block.size());
    const int rc = lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(packet.constData()),
                                         lzo_uint(packet.size()), reinterpret_cast<unsigned char*>(block.data()),
                                         &outLen, nullptr);
    if (rc != LZO_E_OK) throw std::runtime_error("encoder block does not decompress");
    plain.append(block.constData(), qsizetype(outLen));
  }
  return plain;
}
