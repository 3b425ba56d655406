// Box format figures: opening 100,000 attendee records against the floor (reading the same file and
// computing its CRC-32), 10,000 single puts, and one compaction of 100,000 records.
#include <zelt/zelt.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>

namespace {

constexpr int kRecords = 100000;

// An attendee record as its entity stores it: six typed fields, about 730 bytes in the file.
Value attendee(int i) {
  static const char* keys[] = {"姓名", "职位", "单位", "部门", "电话", "头像"};
  ValueList fields;
  for (int f = 0; f < 6; ++f)
    fields.append(ValueMap{{"type", f == 5 ? "avatar" : "text"},
                           {"key", keys[f]},
                           {"value", QStringLiteral("字段值%1-%2").arg(f).arg(i)}});
  return ValueMap{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                  {"title", QStringLiteral("第%1号参会人员").arg(i)},
                  {"description", QStringLiteral("桌牌信息 %1").arg(i)},
                  {"typeKeyValues", fields},
                  {"isFavorite", i % 7 == 0},
                  {"folderId", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                  {"createTime", qint64(1767139200000) + i}};
}

// One data set shared by the benchmarks of a process: the records in memory and the same records
// in a box file under dir, which lasts as long as the static in get().
struct Fixture {
  QTemporaryDir dir;
  QList<std::pair<zelt::BoxKey, Value>> records;
  qint64 fileSize = 0;

  Fixture() {
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
      Value v = attendee(i);
      records.append({v.toMap().value("id").toText(), v});
    }
    zelt::Zelt store;
    store.init(dir.path());
    zelt::Box& box = store.openBox("infoBox");
    // 100 batches of 1,000 records; mid() shortens the last one if kRecords is no multiple of
    // 1,000.
    for (qsizetype at = 0; at < records.size(); at += 1000) box.putAll(records.mid(at, 1000));
    fileSize = box.fileLength();
  }
  static Fixture& get() {
    static Fixture f;
    return f;
  }
};

void BM_Floor_ReadAndCrc(benchmark::State& state) {
  Fixture& fx = Fixture::get();
  for (auto _ : state) {
    // Opening, allocating and reading are all timed. The file name is the lower-case form of the
    // box name infoBox.
    QFile f(fx.dir.filePath("infobox.zelt"));
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(all.constData()), uInt(all.size())));
  }
  state.SetBytesProcessed(state.iterations() * fx.fileSize);
}

void BM_Open100k(benchmark::State& state) {
  Fixture& fx = Fixture::get();
  // The store is set up once, outside the loop; the box is closed in every pass so that the next
  // one has something to open.
  zelt::Zelt store;
  store.init(fx.dir.path());
  for (auto _ : state) {
    zelt::Box& box = store.openBox("infoBox");
    benchmark::DoNotOptimize(box.length());
    state.PauseTiming();
    store.closeBox("infoBox");  // freeing the index is not part of opening,
    malloc_trim(0);             // nor is consolidating what it freed (a started program has nothing to)
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * fx.fileSize);
  state.counters["record_bytes"] = double(fx.fileSize) / kRecords;
}

void BM_Put10k(benchmark::State& state) {
  Fixture& fx = Fixture::get();
  for (auto _ : state) {
    // Each pass starts with an empty box in its own directory, so no pass overwrites keys put by
    // the one before; creating both stays outside the clock.
    state.PauseTiming();
    QTemporaryDir dir;
    zelt::Zelt store;
    store.init(dir.path());
    zelt::Box& box = store.openBox("putBox");
    state.ResumeTiming();
    for (int i = 0; i < 10000; ++i) box.put(fx.records[i].first, fx.records[i].second);
    state.PauseTiming();
    store.closeBox("putBox");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_Compact100k(benchmark::State& state) {
  Fixture& fx = Fixture::get();
  zelt::Zelt store;
  store.init(fx.dir.path());
  zelt::Box& box = store.openBox("infoBox");
  // No record is replaced or deleted between passes, so each compaction handles the same 100,000
  // live records.
  for (auto _ : state) box.compact();
  state.SetBytesProcessed(state.iterations() * fx.fileSize);
}

// The same two in a new process each time, as at the program's start: every page is touched for
// the first time there, which a warm benchmark loop hides. The child prints its own elapsed time.
double floorOnce(const QString& dir) {
  QElapsedTimer t;
  t.start();
  QFile f(dir + QStringLiteral("/infobox.zelt"));
  f.open(QIODevice::ReadOnly);
  const QByteArray all = f.readAll();
  benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(all.constData()), uInt(all.size())));
  return double(t.nsecsElapsed()) / 1e9;
}

// Runs this same executable again with the fixture's directory and reads the seconds it prints, so
// starting the process is left out of the figure.
void inChild(benchmark::State& state, const char* mode) {
  Fixture& fx = Fixture::get();
  // Resolved here because the link names whichever process reads it: inside the command that popen
  // runs, that would be another program.
  const std::string self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toStdString();
  // The quotes keep a path with spaces in one piece, as main accepts the mode only when argc is
  // exactly 3.
  const std::string cmd = "'" + self + "' --zelt-once=" + mode + " '" + fx.dir.path().toStdString() + "'";
  for (auto _ : state) {
    FILE* p = popen(cmd.c_str(), "r");
    double seconds = -1;
    // -1 stands for failure: no pipe, or output that does not start with a number.
    if (!p || std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
    // pclose comes before the failure check so that the child is waited for on both paths.
    if (p) pclose(p);
    if (seconds < 0) {
      state.SkipWithError("child failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_Floor_FreshProcess(benchmark::State& state) { inChild(state, "floor"); }
void BM_Open100k_FreshProcess(benchmark::State& state) { inChild(state, "open"); }

BENCHMARK(BM_Floor_ReadAndCrc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open100k)->Unit(benchmark::kMillisecond);
// UseManualTime makes the reported time the one given to SetIterationTime; without it the table
// would show the time around popen, process start included.
BENCHMARK(BM_Floor_FreshProcess)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open100k_FreshProcess)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Put10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compact100k)->Unit(benchmark::kMillisecond);

// Keeps the mean real time of each run so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  // Keyed by full benchmark name. The values are milliseconds because every benchmark above is
  // registered with kMillisecond.
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

void printRatio(const RatioReporter& r, const char* what, const char* floorName, const char* openName) {
  // Runs with fixed iterations carry a suffix ("/iterations:5/manual_time").
  auto find = [&](const std::string& name) {
    // The slash matters: a bare prefix test for BM_Open100k would also accept
    // BM_Open100k_FreshProcess.
    for (auto it = r.ms.begin(); it != r.ms.end(); ++it)
      if (it->first == name || it->first.rfind(name + "/", 0) == 0) return it;
    return r.ms.end();
  };
  const auto floor = find(floorName);
  const auto open = find(openName);
  // Either run can be missing, left out by a benchmark filter or ended by an error; then no ratio
  // is printed. The last test guards the division.
  if (floor == r.ms.end() || open == r.ms.end() || floor->second <= 0) return;
  // For example, open 42 ms and floor 10 ms give 4.20, which is met; exactly 5.00 is not.
  const double ratio = open->second / floor->second;
  std::printf("%s: open %.1f ms, floor (read + CRC-32) %.1f ms, ratio %.2f (target < 5): %s\n", what, open->second,
              floor->second, ratio, ratio < 5 ? "met" : "NOT MET");
}

int main(int argc, char** argv) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // The child's branch, taken before the fixture is built: it must read the parent's file, not
  // make 100,000 records of its own. 12 is the length of "--zelt-once=", so argv[1] + 12 is the
  // mode.
  if (argc == 3 && std::strncmp(argv[1], "--zelt-once=", 12) == 0) {
    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1] + 12, "floor") == 0) {
      std::printf("%.9f\n", floorOnce(dir));
      return 0;
    }
    QElapsedTimer t;
    t.start();
    zelt::Zelt store;
    store.init(dir);
    benchmark::DoNotOptimize(store.openBox("infoBox").length());
    std::printf("%.9f\n", double(t.nsecsElapsed()) / 1e9);
    // _Exit need not flush stdio, so without this the line could stay in the buffer and the parent
    // would read no number.
    std::fflush(stdout);
    std::_Exit(0);  // freeing the index is not part of opening
  }
  benchmark::Initialize(&argc, argv);
  Fixture::get();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nbox of %d records, %.1f MB (%.0f bytes a record)\n", kRecords, double(Fixture::get().fileSize) / 1e6,
              double(Fixture::get().fileSize) / kRecords);
  printRatio(reporter, "in this process", "BM_Floor_ReadAndCrc", "BM_Open100k");
  printRatio(reporter, "in a new process", "BM_Floor_FreshProcess", "BM_Open100k_FreshProcess");
  benchmark::Shutdown();
  return 0;
}
