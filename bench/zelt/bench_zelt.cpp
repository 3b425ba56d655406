// Box format figures: opening 100,000 attendee records against the floor (reading the same file and
// computing its CRC-32), 10,000 single puts, and one compaction of 100,000 records.
#include <zelt/zelt.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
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
    QFile f(fx.dir.filePath("infobox.zelt"));
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(all.constData()), uInt(all.size())));
  }
  state.SetBytesProcessed(state.iterations() * fx.fileSize);
}

void BM_Open100k(benchmark::State& state) {
  Fixture& fx = Fixture::get();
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
  for (auto _ : state) box.compact();
  state.SetBytesProcessed(state.iterations() * fx.fileSize);
}

BENCHMARK(BM_Floor_ReadAndCrc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Put10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compact100k)->Unit(benchmark::kMillisecond);

// Keeps the mean real time of each run so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  benchmark::Initialize(&argc, argv);
  Fixture::get();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto floor = reporter.ms.find("BM_Floor_ReadAndCrc");
  const auto open = reporter.ms.find("BM_Open100k");
  if (floor != reporter.ms.end() && open != reporter.ms.end() && floor->second > 0) {
    const double ratio = open->second / floor->second;
    std::printf("\nbox of %d records, %.1f MB: open %.1f ms, floor (read + CRC-32) %.1f ms, ratio %.2f (target < 5): %s\n",
                kRecords, double(Fixture::get().fileSize) / 1e6, open->second, floor->second, ratio,
                ratio < 5 ? "met" : "NOT MET");
  }
  benchmark::Shutdown();
  return 0;
}
