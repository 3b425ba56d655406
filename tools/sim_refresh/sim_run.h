#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "ble/simulated_central.h"
#include "entities/refresh.h"
#include "entities/template.h"
#include "enums/refresh_status.h"
#include "enums/side.h"
#include "reactive/signal.h"
#include "utils/notices.h"

class BleDeviceService;
class BlePlusService;
class Info;
class RefreshLogsService;
class TemplateService;
class VirtualScheduler;

// The real services (central, bound devices, templates, refresh engine) over simulated devices in virtual
// time, with every status change and notice recorded. One instance at a time: it installs the scheduler,
// the registry entries, the boxes and the notice presenter, and removes them again when destroyed.
class SimRun {
 public:
  struct StatusChange {
    int seq;   // order among changes and notices
    qint64 t;  // virtual ms since the batch started
    QString deviceId;
    RefreshStatus status;
  };
  struct NoticeAt {
    int seq;
    qint64 t;
    Notice notice;
  };
  enum class BitmapMatch { same, differs, none };

  // `dbFolder` holds the boxes (kept, so a second run can load what the first stored).
  SimRun(QList<SimDeviceSpec> devices, const QString& dbFolder, SimulatedCentral::Options options = {});
  ~SimRun();
  SimRun(const SimRun&) = delete;
  SimRun& operator=(const SimRun&) = delete;

  // Devices that answer at once: no connect, discovery, write or advertising delay beyond one turn.
  static SimulatedCentral::Options zeroLatency();
  static const QByteArray& signingKey();

  VirtualScheduler& scheduler() { return *scheduler_; }
  SimulatedCentral& central() { return *central_; }
  BlePlusService& ble();
  BleDeviceService& bound();
  TemplateService& templates();
  RefreshLogsService& engine();

  // One entry per bound device (in the devices' order), each with its own copy of `templ`, filled from
  // `record` when one is given.
  QList<RefreshContentPtr> entries(const Template& templ, const Info* record = nullptr) const;
  // Starts the batch; the clock of the recorded times starts here.
  void start(const QList<RefreshContentPtr>& entries, Side side);
  // Runs virtual time, letting the workers finish each bin before the clock moves on, until `done`
  // holds or nothing is left to run or `maxMs` passed. Returns done() (or true at idle when none given).
  bool run(const std::function<bool()>& done = {}, qint64 maxMs = 3LL * 3600 * 1000);
  // Virtual ms since the batch started.
  qint64 elapsed() const;

  // Every log line of the run (nothing reaches the console while it lives).
  const QString& logText() const { return logText_; }

  // Called after each recorded status change.
  std::function<void(const StatusChange&)> onChange;

  const QList<StatusChange>& changes() const { return changes_; }
  QList<RefreshStatus> statuses(const QString& deviceId) const;
  QList<qint64> timesOf(const QString& deviceId, RefreshStatus status) const;
  const QList<NoticeAt>& notices() const { return notices_; }
  // Whether what the device rebuilt equals the encoder's output for the entry's template.
  BitmapMatch bitmapOf(const RefreshContent& entry);

  // The longest single step of the driver loop (a virtual event or a turn of the Qt event loop) while a
  // bin was being made, in real milliseconds.
  double longestBusyStepMs() const { return longestBusyStepMs_; }
  // The longest single virtual event of the run (rendering a template's layers happens in one).
  double longestStepMs() const { return longestStepMs_; }

 private:
  class Presenter;
  void watch(const RefreshLogPtr& log);
  void pumpWorkers();

  QList<SimDeviceSpec> specs_;
  QString logText_;
  std::shared_ptr<VirtualScheduler> scheduler_;
  std::shared_ptr<SimulatedCentral> central_;
  std::shared_ptr<Presenter> presenter_;
  std::shared_ptr<RefreshLogsService> engine_;
  Subscription listSub_;
  std::map<const void*, std::pair<RefreshStatus, Subscription>> watched_;
  QList<StatusChange> changes_;
  QList<NoticeAt> notices_;
  qint64 batchStart_ = 0;
  int seq_ = 0;
  double longestBusyStepMs_ = 0;
  double longestStepMs_ = 0;
};

// The panel bitmap the encoder makes for this template on this type, uncompressed (what a device rebuilds).
QByteArray expectedPanelBitmap(const Template& templ, DeviceType type);
