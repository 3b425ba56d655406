#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/refresh.h"
#include "entities/refresh_log.h"
#include "enums/side.h"
#include "reactive/observable.h"
#include "services/task_queue.h"

class BleDevice;
class Scheduler;
class Template;
class WorkerPool;
namespace zelt {
class Box;
}

// The refresh engine: every attempt log in one observable list, parallel scans, one attempt at a
// time through the task queue with connection starts at least 3000 ms apart, retries while the
// adapter stays on, and each log stored once it reached a final state.
class RefreshLogsService {
 public:
  static constexpr qint64 kConnectSpacingMs = 3000;
  static constexpr qint64 kPauseMs = 1000;
  static constexpr qint64 kRetryDelayMs = 5000;
  static constexpr int kMaxRetries = 6;
  static constexpr int kLowBattery = 15;

  // Takes the opened "refreshLogBox"; starts the worker pool without waiting for it. Waits run on the
  // scheduler installed at construction.
  explicit RefreshLogsService(zelt::Box& box);
  RefreshLogsService();  // on BoxStore's "refreshLogBox"
  RefreshLogsService(const RefreshLogsService&) = delete;
  RefreshLogsService& operator=(const RefreshLogsService&) = delete;

  std::shared_ptr<WorkerPool> workerPool;
  zelt::Box& box;
  ObservableList<RefreshLogPtr> refreshLogs;
  TaskQueue taskQueue;
  // Monotonic time of the latest connection start of any device; none before the first.
  std::optional<qint64> lastConnectTime;

  // Loads the stored logs, newest first.
  QCoro::Task<RefreshLogsService*> init();
  static RefreshLogsService& to();

  // One new log per entry (each at the top of the list) and every entry's scan started; returns
  // once all scans have started. Every entry must have a template.
  void createRefreshBatch(const QList<RefreshContentPtr>& entries, Side side);

  // False once the log page has removed the log: its attempt then ends at its next step and the log
  // is never written back.
  bool isListed(const RefreshLogPtr& log) const;

  // Bins now being rendered or encoded (virtual-time drivers let the workers finish before they move
  // the clock on).
  int binsInProgress() const { return binsInProgress_; }

 private:
  using DevicePtr = ObservablePtr<BleDevice>;
  using TemplatePtr = std::shared_ptr<Template>;

  QCoro::Task<> scanStep(RefreshContentPtr entry, RefreshLogPtr log);
  QCoro::Task<> refreshTask(RefreshLogPtr log, DevicePtr device, TemplatePtr templ);
  QCoro::Task<> finish(RefreshLogPtr log, DevicePtr device, TemplatePtr templ);
  void pushTask(RefreshLogPtr log, DevicePtr device, TemplatePtr templ);
  void store(const RefreshLogPtr& log);
  void setStatus(const RefreshLogPtr& log, RefreshStatus status);
  void setResult(const RefreshLogPtr& log, RefreshStatus status);
  qint64 now() const;

  Scheduler& scheduler_;
  int binsInProgress_ = 0;
};
