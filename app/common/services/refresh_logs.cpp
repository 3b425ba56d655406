/*
 * Takes each requested device refresh from scan to final result and records it in a log that
 * observers can follow. createRefreshBatch starts one scanStep per entry; a device that is found
 * puts a refreshTask into the queue, which renders the picture, connects, discovers services and
 * transfers. Each attempt ends in finish, which stores the log or queues the same log again. Logs
 * can be deleted at any time, so the steps check isListed again after waits before they go on or
 * store anything.
 */
#include "services/refresh_logs.h"

#include <QDateTime>
#include <QUuid>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "entities/ble_device.h"
#include "entities/template.h"
#include "enums/device_type.h"
#include "store/box_loader.h"
#include "store/box_store.h"
#include "reactive/registry.h"
#include "services/ble_plus_service.h"
#include "time/scheduler.h"
#include "utils/log.h"
#include "utils/notices.h"
#include "services/worker_pool.h"

namespace {

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// An exception_ptr can only be inspected by rethrowing it. A null pointer or an exception not
// derived from std::exception gives "unknown error".
QString errorText(const std::exception_ptr& e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return QString::fromUtf8(x.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

// The link operations run on the shared device object itself (it was made mutable; observers hear
// about changes through the fields the operations report).
BleDevice& linkOf(const ObservablePtr<BleDevice>& device) { return const_cast<BleDevice&>(device->value()); }

// Any state other than poweredOn, unknown included, counts as off, and finish then does not retry.
bool adapterOn() { return BlePlusService::to().state.value() == BleAdapterState::poweredOn; }

}  // namespace

RefreshLogsService::RefreshLogsService(zelt::Box& box)
    : workerPool(std::make_shared<WorkerPool>(3)), box(box), scheduler_(Scheduler::instance()) {
  workerPool->start();
}

RefreshLogsService::RefreshLogsService() : RefreshLogsService(BoxStore::refreshLogBox()) {}

RefreshLogsService& RefreshLogsService::to() { return Registry::instance().find<RefreshLogsService>(); }

qint64 RefreshLogsService::now() const { return scheduler_.nowMs(); }

QCoro::Task<RefreshLogsService*> RefreshLogsService::init() {
  // A record that does not decode is removed by the key it is stored under: it may carry no usable "id".
  QList<RefreshLogPtr> loaded = loadBox(
      box, [](const ValueMap& map) { return makeObservable(RefreshLog::fromJson(map)); }, UndecodableRule::deleteByKey,
      [](const QString& error) { log::error(QStringLiteral("RefreshLogsService init error: ") + error); });
  // A stable sort keeps logs with equal creation times in the order they were loaded.
  std::stable_sort(loaded.begin(), loaded.end(), [](const RefreshLogPtr& a, const RefreshLogPtr& b) {
    return a->value().createTime > b->value().createTime;
  });
  refreshLogs.assign(std::move(loaded));
  co_return this;
}

// Compares object identity, not the id: a second object decoded from the same record would not
// count as listed.
bool RefreshLogsService::isListed(const RefreshLogPtr& log) const {
  return std::any_of(refreshLogs.begin(), refreshLogs.end(), [&](const RefreshLogPtr& l) { return l == log; });
}

void RefreshLogsService::createRefreshBatch(const QList<RefreshContentPtr>& entries, Side side) {
  for (const RefreshContentPtr& entry : entries) {
    entry->showProgress.set(true);
    RefreshLog l;
    l.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    l.template_ = entry->template_;
    l.deviceName = entry->bleDevice->value().myName();
    l.deviceId = entry->bleDevice->value().deviceId();
    l.status = RefreshStatus::scanning;
    l.progress = 0;
    l.side = side;
    l.createTime = now();
    RefreshLogPtr log = makeObservable(std::move(l));
    entry->refreshLogId = log->value().id;
    // Must come before scanStep, which gives up on a log that is not in the list. Each insert goes
    // to the top, so entries A, B, C end up as C, B, A.
    refreshLogs.insert(0, log);
    scanStep(entry, log);  // runs to its first wait; the scans of a batch overlap
  }
}

void RefreshLogsService::setStatus(const RefreshLogPtr& log, RefreshStatus status) {
  log->update([&](RefreshLog& l) { l.status = status; });
}

// Unlike setStatus this also stamps endTime, so it is meant for the outcome of an attempt; a retry
// overwrites the stamp with its own.
void RefreshLogsService::setResult(const RefreshLogPtr& log, RefreshStatus status) {
  const qint64 t = now();
  log->update([&](RefreshLog& l) {
    l.status = status;
    l.endTime = t;
  });
}

void RefreshLogsService::store(const RefreshLogPtr& log) {
  if (!isListed(log)) return;  // deleted meanwhile: it must not come back
  log->value().save();         // logs its own failure; the log stays in memory
}

void RefreshLogsService::pushTask(RefreshLogPtr log, DevicePtr device, TemplatePtr templ) {
  // The closure holds shared pointers, so log, device and template stay alive while the task waits
  // in the queue.
  taskQueue.push([this, log, device, templ] { return refreshTask(log, device, templ); });
}

QCoro::Task<> RefreshLogsService::scanStep(RefreshContentPtr entry, RefreshLogPtr log) {
  const DevicePtr device = entry->bleDevice;
  const TemplatePtr templ = entry->template_;
  const QString id = log->value().deviceId;
  log::smInfo(QStringLiteral("开始扫描设备: ") + id);
  bool found = false;
  try {
    // QCoro tasks start when called, so the scan is already running during the delay below. The
    // local device pointer keeps the object alive until the scan returns, as scanDevice requires.
    QCoro::Task<bool> scan = BlePlusService::to().scanDevice(linkOf(device));
    // A scan that answers at once goes on, like any other, only after the batch call has returned.
    co_await scheduler_.delay(0);
    found = co_await std::move(scan);
  } catch (const std::exception& e) {
    // found stays false, so a scan that throws ends like one that timed out.
    log::smError(QStringLiteral("扫描设备失败: ") + id, e);
  }
  if (!isListed(log)) co_return;  // deleted while scanning: nothing more to do
  if (found) {
    // A failure here (an advertisement without manufacturer data, say) must not leave the log scanning.
    try {
      const BleDevice& d = device->value();
      if (templ) templ->synchronizationBleDevice(d);
      log::smInfo(QStringLiteral("扫描设备成功: ") + id);
      const std::optional<int> battery = d.battery();
      if (!battery) throw std::runtime_error("advertisement without manufacturer data");
      // Only a warning: the refresh is queued all the same. A level of 15 still triggers it, 16
      // does not.
      if (*battery <= kLowBattery) {
        Notice n;
        n.title = id;
        n.message = QStringLiteral("电量低于15%，设备可能刷新失败");
        n.position = Notice::Position::top;
        n.durationMs = 10000;
        n.maxWidth = 400;
        n.background = 0xFFFFD600;
        Notices::notice(n);
      }
      setStatus(log, RefreshStatus::queueing);
      pushTask(log, device, templ);
      co_return;
    } catch (const std::exception& e) {
      log::smError(QStringLiteral("扫描设备失败: ") + id, e);
    }
  } else {
    log::smError(QStringLiteral("扫描设备失败: ") + id);
  }
  // Reached when the scan found nothing or the step above threw. This is final: the log is stored
  // without passing through finish, so scans are not retried.
  setStatus(log, RefreshStatus::notFound);
  store(log);
}

// Runs one attempt. Failures leave the do block by break, so that clean-up and finish run in a
// single place; error carries an exception past them to the end. C++ forbids co_await inside a
// catch handler, which is why the handlers only record what happened and the waiting is done
// afterwards.
QCoro::Task<> RefreshLogsService::refreshTask(RefreshLogPtr log, DevicePtr device, TemplatePtr templ) {
  if (!isListed(log)) co_return;  // deleted while it waited in the queue
  const QString id = log->value().deviceId;
  const qint64 start = now();
  // Also resets what a previous attempt left behind, since a retry reuses the same log.
  log->update([&](RefreshLog& l) {
    l.status = RefreshStatus::binGenerating;
    l.progress = 0;
    l.startTime = start;
  });

  std::exception_ptr error;
  bool disconnect = false;
  // One pass through the steps; every path ends in the finish below.
  do {
    QByteArray bin;
    try {
      const std::optional<DeviceType> type = device->value().type();
      // No exception is set here, so the attempt fails quietly, yet finish still treats it like
      // other failures and may retry.
      if (!type || !templ) {
        setResult(log, RefreshStatus::binGenerateFailed);
        break;
      }
      ++binsInProgress_;
      bin = co_await templ->toBin(*type, *workerPool);
      --binsInProgress_;
    } catch (...) {
      --binsInProgress_;
      error = std::current_exception();
    }
    if (error) {
      setResult(log, RefreshStatus::binGenerateFailed);
      break;
    }

    // Spacing on the monotonic clock: a wall clock set back must not stall the queue.
    while (lastConnectTime && scheduler_.monotonicMs() - *lastConnectTime < kConnectSpacingMs)
      co_await scheduler_.delay(kConnectSpacingMs);
    if (!isListed(log)) break;  // deleted meanwhile: no connect
    // Recorded before connecting, so failed connects count for the spacing too. The loop above
    // sleeps the full 3000 ms each time: with the last start at 10000 and the clock at 12000, it
    // goes on at about 15000.
    lastConnectTime = scheduler_.monotonicMs();

    log::smInfo(QStringLiteral("执行连接任务: ") + id,
                QDateTime::fromMSecsSinceEpoch(now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const qint64 connectStart = now();
    log->update([&](RefreshLog& l) {
      l.status = RefreshStatus::connecting;
      // Replaces the time set at the start of the task, so rendering and the spacing wait are not
      // counted in the attempt's span.
      l.startTime = connectStart;
    });
    bool connected = false;
    try {
      connected = co_await linkOf(device).connect();
    } catch (...) {
      error = std::current_exception();
    }
    log::smInfo(QStringLiteral("连接设备结果: ") + boolText(connected), id);
    // A connect that throws and one that returns false get the same status; only the exception is
    // passed on to the queue at the end.
    if (!connected) {
      setResult(log, RefreshStatus::connectFailed);
      break;
    }

    setStatus(log, RefreshStatus::connected);
    setStatus(log, RefreshStatus::discovering);
    co_await scheduler_.delay(kPauseMs);
    try {
      co_await linkOf(device).discoverGATT();
    } catch (...) {
      error = std::current_exception();
    }
    if (error) {
      log::smError(QStringLiteral("获取服务和特征值失败"), errorText(error));
      // Already logged here, so it is cleared to keep the rethrow at the end from reporting it
      // again.
      error = nullptr;
      setResult(log, RefreshStatus::discoverFailed);
      disconnect = true;
      break;
    }

    try {
      log::smInfo(QStringLiteral("开始刷新设备: ") + id);
      setStatus(log, RefreshStatus::transferring);
      const bool result = co_await linkOf(device).refresh(log, bin);
      log::smInfo(QStringLiteral("刷新结果: ") + boolText(result));
      // A false result is not an exception: it goes through the normal disconnect below and leaves
      // the retry decision to finish.
      setResult(log, result ? RefreshStatus::transferSuccess : RefreshStatus::transferFailed);
      // The log changed inside its own observable, not the list, so the list's observers are told
      // separately.
      refreshLogs.notify();
      co_await linkOf(device).disconnect();
      co_await scheduler_.delay(kPauseMs);
    } catch (...) {
      error = std::current_exception();
      setResult(log, RefreshStatus::transferFailed);
      disconnect = true;
    }
  } while (false);

  // Covers the paths that left with the link still open after a connect. A failure here is only
  // logged, so that finish still runs.
  if (disconnect) {
    try {
      co_await linkOf(device).disconnect();
    } catch (const std::exception& e) {
      log::error(e);
    }
  }
  // Awaited before the rethrow, so the log is stored or queued again even when the attempt threw.
  co_await finish(log, device, templ);
  if (error) std::rethrow_exception(error);  // the queue logs it
}

// Decides what follows an attempt: success or used-up retries store the log and show a notice,
// other failures are retried while the adapter is on, and with the adapter off the log is stored
// without a notice.
QCoro::Task<> RefreshLogsService::finish(RefreshLogPtr log, DevicePtr device, TemplatePtr templ) {
  if (!isListed(log)) co_return;  // deleted: never stored again, no further retries
  const RefreshLog& l = log->value();
  // Counting from 0, failures at retryCount 0 to 5 lead to another attempt and a failure at 6 is
  // final, which makes seven attempts at most.
  if (l.status == RefreshStatus::transferSuccess || l.retryCount >= kMaxRetries) {
    const bool ok = l.status == RefreshStatus::transferSuccess;
    store(log);
    Notice n;
    n.title = l.deviceId;
    n.message = ok ? QStringLiteral("刷新成功") : QStringLiteral("刷新失败");
    n.position = Notice::Position::bottom;
    n.durationMs = 2000;
    n.maxWidth = 400;
    n.tone = ok ? Notice::Tone::primaryContainer : Notice::Tone::errorContainer;
    Notices::notice(n);
  } else if (adapterOn()) {
    log->update([](RefreshLog& x) {
      x.retryCount += 1;
      x.status = RefreshStatus::retrying;
    });
    // refreshTask awaits finish, so other queued devices wait out these 5000 ms as well.
    co_await scheduler_.delay(kRetryDelayMs);  // holds the queue
    // Checked again because the log may have been deleted during the delay. The retry goes
    // straight to the queue without a new scan.
    if (isListed(log)) pushTask(log, device, templ);
  } else {
    setStatus(log, RefreshStatus::bluetoothIsTurnedOff);
    store(log);
  }
}
