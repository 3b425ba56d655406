// The refresh road end to end: the real services over simulated devices in virtual time.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <map>

#include "entities/ble_device.h"
#include "entities/info.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "services/refresh_logs.h"
#include "services/template_service.h"
#include "sim_run.h"
#include "store/box_store.h"
#include "time/virtual_scheduler.h"
#include "utils/log.h"

namespace {

using S = RefreshStatus;

SimDeviceSpec label(quint64 address, const QString& fault = "none", int battery = 80) {
  SimDeviceSpec s;
  s.name = QStringLiteral("RD_026_%1").arg(address & 0xFF);
  s.address = address;
  s.battery = battery;
  s.replyDelayMs = 0;
  s.mtu = 185;  // write length 182
  s.fault = *SimFault::parse(fault);
  return s;
}

SimDeviceSpec appearingAt(SimDeviceSpec s, qint64 ms) {
  s.appearAfterMs = ms;
  return s;
}

SimDeviceSpec named(SimDeviceSpec s, const QString& name) {
  s.name = name;
  return s;
}

SimDeviceSpec replyingAfter(SimDeviceSpec s, qint64 ms) {
  s.replyDelayMs = ms;
  return s;
}

ValueMap with(ValueMap m, const char* key, Value v) {
  m.insert(key, std::move(v));
  return m;
}

QString idOf(quint64 address) { return BlePeripheral::fromAddress(address).addressText(); }

// Space-separated status names; `n` times the given run.
QString times(int n, const QString& run) {
  QStringList parts;
  for (int i = 0; i < n; ++i) parts << run;
  return parts.join(' ');
}

const QString kStart = QStringLiteral("scanning queueing");
const QString kToTransfer = QStringLiteral("binGenerating connecting connected discovering transferring");
const QString kHealthy = kStart + " " + kToTransfer + " transferSuccess";

QString names(const QList<RefreshStatus>& statuses) {
  QStringList out;
  for (RefreshStatus s : statuses) out << s.name();
  return out.join(' ');
}

struct Expect {
  QString statuses;                       // every status change of the device's log, in order
  std::optional<RefreshStatus> stored;    // what "refreshLogBox" holds at the end (none: nothing)
  int retries = 0;
  bool bitmapSame = false;                // the device rebuilt the encoder's bitmap
  std::map<RefreshStatus::Value, QList<qint64>> at;  // virtual times of chosen statuses
};

struct Scenario {
  const char* name;
  QList<SimDeviceSpec> devices;
  QList<Expect> expect;      // one per device, in device order
  QStringList notices;       // "TITLE TEXT", in order
  // Runs on the next turn after each status change (deleting a log, moving the wall clock, healing a device).
  std::function<void(SimRun&, const SimRun::StatusChange&)> react = {};
  std::function<void(SimRun&)> before = {};  // before the batch starts
  std::function<void(SimRun&, const QList<RefreshContentPtr>&)> also = {};  // further checks at the end
};

// The log page's deletion: out of the list and out of the box.
void deleteLog(SimRun& run, const QString& deviceId) {
  auto& logs = run.engine().refreshLogs;
  for (qsizetype i = 0; i < logs.size(); ++i) {
    if (logs[i]->value().deviceId != deviceId) continue;
    const QString id = logs[i]->value().id;
    logs.removeAt(i);
    BoxStore::refreshLogBox().remove(id);
    return;
  }
}

// The simulated device behaves from now on.
void heal(SimRun& run, quint64 address) {
  const_cast<SimDeviceSpec&>(run.central().device(address)->description()).fault = SimFault{};
}

std::shared_ptr<Info> record() {
  Info::Fields f;
  f.id = QStringLiteral("info-1");
  f.createTime = 1;
  f.typeKeyValues = {TypeKeyValue(QStringLiteral("标签名"), BlockType::text, QStringLiteral("张三 · 三楼"))};
  return std::make_shared<Info>(f);
}

const quint64 A = 0xA4C138F01101ULL, B = 0xA4C138F01102ULL, C = 0xA4C138F01103ULL;

const QString kLow = QStringLiteral("电量低于15%，设备可能刷新失败");

QString connectFailedTry() { return QStringLiteral("retrying binGenerating connecting connectFailed"); }

std::vector<Scenario> scenarios() {
  std::vector<Scenario> rows;
  rows.push_back({"one label, three packets",
                  {label(A)},
                  {{kHealthy, S::transferSuccess, 0, true, {{S::connecting, {0}}, {S::transferring, {2000}}}}},
                  {idOf(A) + " 刷新成功"},
                  {},
                  {},
                  [](SimRun& run, const QList<RefreshContentPtr>& entries) {
                    EXPECT_EQ(run.central().device(A)->rebuilt()->packets, 3);
                    EXPECT_DOUBLE_EQ(entries[0]->refreshLog()->value().progress, 1.0);
                    EXPECT_EQ(run.notices()[0].t, 3000);  // connect check, two pauses of 1 s
                    EXPECT_EQ(run.notices()[0].notice.position, Notice::Position::bottom);
                    EXPECT_EQ(run.notices()[0].notice.durationMs, 2000);
                  }});
  rows.push_back({"found at 59 s, not at 61 s",
                  {appearingAt(label(A), 59000), appearingAt(label(B), 61000)},
                  {{kHealthy, S::transferSuccess, 0, true, {{S::queueing, {59000}}}},
                   {"scanning notFound", S::notFound, 0, false, {{S::notFound, {60000}}}}},
                  {idOf(A) + " 刷新成功"},
                  {},
                  {},
                  [](SimRun& run, const QList<RefreshContentPtr>& entries) {
                    const RefreshLog& absent = entries[1]->refreshLog()->value();
                    EXPECT_FALSE(absent.startTime.has_value());
                    EXPECT_FALSE(absent.endTime.has_value());
                  }});
  rows.push_back({"never connects: six retries",
                  {label(A, "refuse-connect")},
                  {{kStart + " binGenerating connecting connectFailed " + times(6, connectFailedTry()), S::connectFailed,
                    6, false,
                    {{S::connecting, {0, 8000, 16000, 24000, 32000, 40000, 48000}}, {S::connectFailed,
                                                                                     {3000, 11000, 19000, 27000, 35000,
                                                                                      43000, 51000}}}}},
                  {idOf(A) + " 刷新失败"}});
  rows.push_back({"two devices, connection starts 3000 ms apart",
                  {label(A), label(B)},
                  {{kHealthy, S::transferSuccess, 0, true, {{S::connecting, {0}}}},
                   {kHealthy, S::transferSuccess, 0, true, {{S::binGenerating, {3000}}, {S::connecting, {3000}}}}},
                  {idOf(A) + " 刷新成功", idOf(B) + " 刷新成功"}});
  rows.push_back({"spacing waits in steps of 3 s",
                  // The first attempt ends 2 s after its connection start (adapter off while discovering).
                  {label(A, "adapter-off-at:1500"), label(B)},
                  {{kStart + " binGenerating connecting connected discovering discoverFailed bluetoothIsTurnedOff",
                    S::bluetoothIsTurnedOff, 0, false, {{S::discoverFailed, {2000}}}},
                   {kStart + " binGenerating connecting connectFailed bluetoothIsTurnedOff", S::bluetoothIsTurnedOff, 0,
                    false, {{S::binGenerating, {2000}}, {S::connecting, {5000}}}}},
                  {}});
  rows.push_back({"silent after packet 1 of 3, then a healthy retry",
                  {label(A, "silent-after-packet:1")},
                  {{kStart + " " + kToTransfer + " transferFailed retrying " + kToTransfer + " transferSuccess",
                    S::transferSuccess, 1, true, {{S::transferFailed, {12000}}, {S::retrying, {13000}}}}},
                  {idOf(A) + " 刷新成功"},
                  [](SimRun& run, const SimRun::StatusChange& c) {
                    if (c.status == S::transferFailed) {
                      EXPECT_NEAR(run.engine().refreshLogs[0]->value().progress, 1.0 / 3, 1e-9);
                      heal(run, A);
                    }
                  }});
  rows.push_back({"replies after 9,999 ms pass, after 10,001 ms fail",
                  {label(A, "late-reply:9999"), label(B, "late-reply:10001")},
                  {{kHealthy, S::transferSuccess, 0, true, {}},
                   {kStart + " " + kToTransfer + " transferFailed " +
                        times(6, "retrying " + kToTransfer + " transferFailed"),
                    S::transferFailed, 6, false, {}}},
                  {idOf(A) + " 刷新成功", idOf(B) + " 刷新失败"}});
  rows.push_back({"adapter off during a transfer, a second device queued",
                  {replyingAfter(label(A, "adapter-off-at:2300"), 100), label(B)},
                  {{kStart + " " + kToTransfer + " transferFailed bluetoothIsTurnedOff", S::bluetoothIsTurnedOff, 0,
                    false, {}},
                   {kStart + " binGenerating connecting connectFailed bluetoothIsTurnedOff", S::bluetoothIsTurnedOff, 0,
                    false, {}}},
                  {}});
  rows.push_back({"low battery at 12 % and 15 %, not at 16 %",
                  {label(A, "none", 12), label(B, "none", 15), label(C, "none", 16)},
                  {{kHealthy, S::transferSuccess, 0, true, {}},
                   {kHealthy, S::transferSuccess, 0, true, {}},
                   {kHealthy, S::transferSuccess, 0, true, {}}},
                  {idOf(A) + " " + kLow, idOf(B) + " " + kLow, idOf(A) + " 刷新成功", idOf(B) + " 刷新成功",
                   idOf(C) + " 刷新成功"},
                  {},
                  {},
                  [](SimRun& run, const QList<RefreshContentPtr>& entries) {
                    // Each new log went to the top: the batch's last entry first.
                    ASSERT_EQ(run.engine().refreshLogs.size(), 3);
                    for (int i = 0; i < 3; ++i)
                      EXPECT_EQ(run.engine().refreshLogs[i], entries[2 - i]->refreshLog());
                    EXPECT_EQ(run.changes()[0].status, S::scanning);
                    EXPECT_EQ(run.changes()[2].status, S::scanning);
                    // All answer at once: each attempt is its connect check and two pauses of 1 s, back to back.
                    QList<qint64> done;
                    for (const auto& n : run.notices())
                      if (n.notice.message == QStringLiteral("刷新成功")) done << n.t;
                    EXPECT_EQ(done, QList<qint64>({3000, 6000, 9000}));
                    const Notice& low = run.notices()[0].notice;
                    EXPECT_EQ(low.position, Notice::Position::top);
                    EXPECT_EQ(low.durationMs, 10000);
                    EXPECT_EQ(low.maxWidth, 400);
                    EXPECT_EQ(low.background, std::optional<QRgb>(0xFFFFD600));
                  }});
  rows.push_back({"a name that matches no type",
                  {named(label(A), "XY_026_01")},
                  {{kStart + " binGenerating binGenerateFailed " + times(6, "retrying binGenerating binGenerateFailed"),
                    S::binGenerateFailed, 6, false, {{S::binGenerateFailed, {0, 5000, 10000, 15000, 20000, 25000, 30000}}}}},
                  {idOf(A) + " 刷新失败"},
                  {},
                  {},
                  [](SimRun& run, const QList<RefreshContentPtr>&) { EXPECT_FALSE(run.central().isConnected(A)); }});
  rows.push_back({"scan-step error ends as not found",
                  // Already discovered, so the entry keeps its stored advertisement, which has no manufacturer data.
                  {label(A)},
                  {{"scanning notFound", S::notFound, 0, false, {{S::notFound, {0}}}}},
                  {},
                  {},
                  [](SimRun& run) {
                    run.ble().startScan();
                    run.run([&] { return !run.ble().devices.isEmpty(); }, 5000);
                    run.ble().stopScan();  // the list stays; a later scan finds the device in it
                    run.bound().bleDevices[0]->update([](BleDevice& d) { d.advertisement.manufacturerSpecificData.clear(); });
                  }});
  rows.push_back({"devices already discovered: every log appears scanning first",
                  // Their scans answer at once; still no scan step goes on before the batch call returns.
                  {label(A), label(B)},
                  {{kHealthy, S::transferSuccess, 0, true, {{S::connecting, {0}}}},
                   {kHealthy, S::transferSuccess, 0, true, {{S::connecting, {3000}}}}},
                  {idOf(A) + " 刷新成功", idOf(B) + " 刷新成功"},
                  {},
                  [](SimRun& run) {
                    run.ble().startScan();
                    run.run([&] { return run.ble().devices.size() == 2; }, 5000);
                    run.ble().stopScan();
                  },
                  [](SimRun& run, const QList<RefreshContentPtr>&) {
                    ASSERT_GE(run.changes().size(), 2);
                    EXPECT_EQ(names({run.changes()[0].status, run.changes()[1].status}), "scanning scanning");
                  }});
  rows.push_back({"log deleted while its attempt finishes",
                  {label(A), label(B)},
                  {{kHealthy, std::nullopt, 0, true, {}}, {kHealthy, S::transferSuccess, 0, true, {}}},
                  {idOf(B) + " 刷新成功"},
                  [](SimRun& run, const SimRun::StatusChange& c) {
                    if (c.deviceId == idOf(A) && c.status == S::transferring) deleteLog(run, idOf(A));
                  }});
  rows.push_back({"log deleted while it waits for a retry",
                  {label(A, "refuse-connect"), label(B)},
                  {{kStart + " binGenerating connecting connectFailed retrying", std::nullopt, 1, false,
                    {{S::connecting, {0}}}},
                   {kHealthy, S::transferSuccess, 0, true, {{S::connecting, {8000}}}}},
                  {idOf(B) + " 刷新成功"},
                  [](SimRun& run, const SimRun::StatusChange& c) {
                    if (c.deviceId == idOf(A) && c.status == S::retrying) deleteLog(run, idOf(A));
                  }});
  rows.push_back({"wall clock set back an hour between two connections",
                  {label(A), label(B)},
                  {{kHealthy, S::transferSuccess, 0, true, {{S::connecting, {0}}}},
                   {kHealthy, S::transferSuccess, 0, true, {{S::connecting, {3000}}}}},
                  {idOf(A) + " 刷新成功", idOf(B) + " 刷新成功"},
                  [](SimRun& run, const SimRun::StatusChange& c) {
                    if (c.deviceId == idOf(A) && c.status == S::connecting) run.scheduler().shiftWallClock(-3600 * 1000);
                  }});
  return rows;
}

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class RefreshRoad : public ::testing::TestWithParam<Scenario> {
 protected:
  QTemporaryDir dir_;
};

TEST_P(RefreshRoad, Scenario) {
  const Scenario& sc = GetParam();
  ASSERT_TRUE(dir_.isValid());
  SimRun run(sc.devices, dir_.path(), SimRun::zeroLatency());
  if (sc.before) sc.before(run);
  if (sc.react) {
    run.onChange = [&run, react = sc.react](const SimRun::StatusChange& c) {
      run.scheduler().schedule(0, [&run, react, c] { react(run, c); });
    };
  }
  const TemplatePtr templ = run.templates().getDeviceDefaultTemplate(DeviceType::RD_026).first();
  const auto info = record();
  const QList<RefreshContentPtr> entries = run.entries(*templ, info.get());
  ASSERT_EQ(entries.size(), sc.devices.size());
  run.start(entries, Side::a);
  ASSERT_TRUE(run.run());

  for (qsizetype i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(sc.devices[i].name.toStdString());
    const QString id = entries[i]->bleDevice->value().deviceId();
    const Expect& e = sc.expect[i];
    EXPECT_EQ(names(run.statuses(id)), e.statuses);
    for (const auto& [status, ts] : e.at) EXPECT_EQ(run.timesOf(id, status), ts) << RefreshStatus(status).name().toStdString();

    const Value stored = BoxStore::refreshLogBox().get(*entries[i]->refreshLogId);
    if (e.stored) {
      ASSERT_TRUE(stored.isMap());
      const RefreshLog back = RefreshLog::fromJson(stored.toMap());
      EXPECT_EQ(back.status, *e.stored);
      const bool result = *e.stored != S::notFound && *e.stored != S::bluetoothIsTurnedOff;
      EXPECT_EQ(back.endTime.has_value(), result || *e.stored == S::bluetoothIsTurnedOff);
    } else {
      EXPECT_TRUE(stored.isNull()) << "a deleted log came back";
    }
    if (RefreshLogPtr log = entries[i]->refreshLog()) {
      EXPECT_EQ(log->value().retryCount, e.retries);
    }
    EXPECT_EQ(run.bitmapOf(*entries[i]) == SimRun::BitmapMatch::same, e.bitmapSame);
  }
  QStringList notices;
  for (const auto& n : run.notices()) notices << n.notice.title + " " + n.notice.message;
  EXPECT_EQ(notices, sc.notices);
  EXPECT_EQ(run.engine().taskQueue.running(), 0);
  EXPECT_TRUE(run.engine().taskQueue.tasks.isEmpty());
  if (sc.also) sc.also(run, entries);
}

INSTANTIATE_TEST_SUITE_P(Table, RefreshRoad, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           QString n = QString::fromUtf8(info.param.name);
                           QString out;
                           for (QChar ch : n)
                             if (ch.isLetterOrNumber() && ch.unicode() < 128) out += ch;
                           return out.toStdString();
                         });

// A second batch for an entry whose attempt is still queued gives it a new log; the old attempt runs on.
TEST(RefreshBatch, AnEntryRefreshedAgainWhileQueuedGetsASecondLog) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SimRun run({label(A), label(B)}, dir.path(), SimRun::zeroLatency());
  const QList<RefreshContentPtr> entries =
      run.entries(*run.templates().getDeviceDefaultTemplate(DeviceType::RD_026).first());
  run.start(entries, Side::a);
  const QString first = *entries[1]->refreshLogId;
  ASSERT_TRUE(run.run([&] { return entries[1]->refreshLog()->value().status == S::queueing; }));
  run.engine().createRefreshBatch({entries[1]}, Side::a);
  ASSERT_TRUE(run.run());
  EXPECT_NE(*entries[1]->refreshLogId, first);
  EXPECT_EQ(run.timesOf(idOf(B), S::transferSuccess).size(), 2);
  EXPECT_EQ(names(run.statuses(idOf(B))).count("transferSuccess"), 2);
  for (const QString& id : {first, *entries[1]->refreshLogId})
    EXPECT_EQ(RefreshLog::fromJson(BoxStore::refreshLogBox().get(id).toMap()).status, S::transferSuccess);
  EXPECT_TRUE(entries[1]->showProgress());
}

// Stored logs come back newest first after a restart; an undecodable record is dropped from the box.
TEST(RefreshRestart, LoadsStoredLogsAndDropsBrokenOnes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList ids;
  {
    SimRun run({label(A), appearingAt(label(B), 70000)}, dir.path(), SimRun::zeroLatency());
    const QList<RefreshContentPtr> entries =
        run.entries(*run.templates().getDeviceDefaultTemplate(DeviceType::RD_026).first());
    run.start({entries[0]}, Side::a);
    run.scheduler().advance(10);
    run.start({entries[1]}, Side::a);  // a later batch: newer
    ASSERT_TRUE(run.run());
    ids << *entries[1]->refreshLogId << *entries[0]->refreshLogId;
    BoxStore::refreshLogBox().put(QStringLiteral("broken"), Value(ValueMap{{"id", 5}}));
    BoxStore::refreshLogBox().put(QStringLiteral("bad-progress"),
                                  Value(with(BoxStore::refreshLogBox().get(ids[0]).toMap(), "progress", 1)));
  }
  SimRun again({}, dir.path());
  QStringList loaded;
  for (const RefreshLogPtr& l : again.engine().refreshLogs) loaded << l->value().id;
  EXPECT_EQ(loaded, ids);
  EXPECT_EQ(again.engine().refreshLogs[0]->value().status, S::notFound);
  EXPECT_EQ(again.engine().refreshLogs[1]->value().retryCount, 0);
  EXPECT_FALSE(BoxStore::refreshLogBox().contains(QStringLiteral("broken")));
  EXPECT_FALSE(BoxStore::refreshLogBox().contains(QStringLiteral("bad-progress")));
  EXPECT_TRUE(again.logText().contains("RefreshLogsService init error: "));
}

}  // namespace
