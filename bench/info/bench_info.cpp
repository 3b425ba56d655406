// The information pages at scale: a 100,000-row x 10-column workbook from the picked file to the
// editing grid shown, against our reader's own decoding of it, with the memory it takes; "保存" of
// those rows in one batch against the box's own batch write of the same records; and a search
// keystroke over 100,000 records.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <qcoro/qcorotask.h>
#include <string>
#include <zip.h>

#include "batch_import_dialog.h"
#include "excel/excel.h"
#include "import_flows.h"
#include "info_actions.h"
#include "info_page.h"
#include "info_page_state.h"
#include "make_workbook.h"
#include "store/box_store.h"

namespace {

constexpr int kRows = 100'000;
QString gPath;
std::string gBytes;

std::string readAll(const QString& p) {
  std::ifstream in(p.toStdString(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint64_t entrySize(const QString& path, const char* entry) {
  int error = 0;
  zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
  zip_stat_t st;
  const std::uint64_t n = z && zip_stat(z, entry, 0, &st) == 0 ? st.size : 0;
  if (z) zip_discard(z);
  return n;
}

long statusKiB(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
  return 0;
}
// Resets the peak resident size, so VmHWM then tells the peak of what follows.
void resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Boxes in a fresh folder, so that every write starts from the same empty file.
QTemporaryDir* gBoxes = nullptr;
void freshBoxes() {
  BoxStore::closeForTests();
  delete gBoxes;
  gBoxes = new QTemporaryDir;
  BoxStore::init(gBoxes->filePath("db"));
}

std::shared_ptr<info_pages::InfoPageState> emptyState() {
  BoxStore::infoBox().removeAll(BoxStore::infoBox().keys());
  return std::make_shared<info_pages::InfoPageState>();
}

// Our reader alone: the bytes decoded into a workbook.
void BM_ReaderDecode(benchmark::State& state) {
  for (auto _ : state) {
    const excel::Excel workbook = excel::Excel::decodeBytes(gBytes);
    benchmark::DoNotOptimize(workbook.tables().size());
  }
}

// What the operator waits for: the picked file read, decoded and turned into rows, and the
// editing grid built and shown.
void BM_ImportToGrid(benchmark::State& state) {
  auto s = emptyState();
  for (auto _ : state) {
    info_pages::ImportRead read = QCoro::waitFor(info_pages::readWorkbookFile(gPath));
    auto* grid = new info_pages::BatchImportDialog(std::make_shared<info_pages::ImportTable>(std::move(read.table)), s);
    grid->show();
    QApplication::processEvents();
    state.PauseTiming();
    delete grid;
    state.ResumeTiming();
  }
}

// The parts of it: the bytes to rows (decoding and cell texts), and the grid over rows read.
void BM_ReadRows(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(info_pages::readImportWorkbook(gBytes).table.rowCount());
}
void BM_GridShown(benchmark::State& state) {
  auto s = emptyState();
  auto table = std::make_shared<info_pages::ImportTable>(info_pages::readImportWorkbook(gBytes).table);
  for (auto _ : state) {
    auto* grid = new info_pages::BatchImportDialog(table, s);
    grid->show();
    QApplication::processEvents();
    delete grid;
  }
}

std::shared_ptr<info_pages::ImportTable> readTable() {
  const info_pages::ImportRead read = QCoro::waitFor(info_pages::readWorkbookFile(gPath));
  return std::make_shared<info_pages::ImportTable>(read.table);
}

// "保存": every row a record, all in one batch, listed first.
void BM_SaveImport(benchmark::State& state) {
  const std::shared_ptr<const info_pages::ImportTable> table = readTable();
  for (auto _ : state) {
    state.PauseTiming();
    freshBoxes();
    auto s = emptyState();
    state.ResumeTiming();
    const bool ok = QCoro::waitFor(info_pages::saveImport(s, table));
    if (!ok) state.SkipWithError("save failed");
  }
}

// The box's own batch write of the same records, their maps made beforehand.
void BM_BoxBatchWrite(benchmark::State& state) {
  const auto table = readTable();
  const QList<InfoPtr> records = info_pages::importedRecords(*table, 1'700'000'000'000);
  QList<std::pair<zelt::BoxKey, Value>> maps;
  for (const InfoPtr& r : records) maps.append({r->id, r->toJson()});
  for (auto _ : state) {
    state.PauseTiming();
    freshBoxes();
    state.ResumeTiming();
    BoxStore::infoBox().putAll(maps);
  }
}

// One keystroke in the search field of a page of 100,000 records, until the grid has redrawn:
// arg 0 types one more letter (the list narrows), arg 1 deletes one (every record is tested again).
std::unique_ptr<info_pages::InfoPage> page;
void BM_SearchKeystroke(benchmark::State& state) {
  if (!page) {
    QList<std::pair<zelt::BoxKey, Value>> all;
    for (int i = 0; i < kRows; ++i) {
      Info::Fields f;
      f.id = QStringLiteral("r%1").arg(i);
      f.title = QStringLiteral("员工%1").arg(i, 6, 10, QLatin1Char('0'));
      f.description = QStringLiteral("研发部 北京 第%1排").arg(i % 40);
      f.createTime = 1'700'000'000'000 - i;
      f.typeKeyValues = {TypeKeyValue("姓名", BlockType::text, *f.title), TypeKeyValue("部门", BlockType::text, "研发部")};
      const QString key = f.id;
      all.append({key, Info(std::move(f)).toJson()});
    }
    BoxStore::infoBox().removeAll(BoxStore::infoBox().keys());
    BoxStore::infoBox().putAll(all);
    page = std::make_unique<info_pages::InfoPage>();
    page->resize(1080, 680);
    page->show();
    QApplication::processEvents();
  }
  QLineEdit* field = page->searchField();
  const bool narrowing = state.range(0) == 0;
  for (auto _ : state) {
    state.PauseTiming();
    field->setText(narrowing ? QStringLiteral("员工00") : QStringLiteral("员工001"));
    QApplication::processEvents();
    state.ResumeTiming();
    field->setText(narrowing ? QStringLiteral("员工001") : QStringLiteral("员工00"));
    QApplication::processEvents();
  }
  state.counters["shown"] = double(page->state()->shown().size());
}

BENCHMARK(BM_ReaderDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportToGrid)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GridShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveImport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BoxBatchWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class Capture : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  // Single runs by their name; with --benchmark_repetitions, the median under the same name.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") ms[r.run_name.str()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

struct Memory {
  double peakMiB, heapMiB;
};
double heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd);
}
// One pass: the peak of the resident memory above where it started, and the heap it leaves in use.
template <typename F>
Memory measure(F pass) {
  malloc_trim(0);
  const long before = statusKiB("VmRSS:");
  const double heapBefore = heapInUse();
  resetPeak();
  pass();
  return {double(statusKiB("VmHWM:") - before) / 1024.0, (heapInUse() - heapBefore) / (1 << 20)};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  freshBoxes();

  const QString benchDir = QCoreApplication::applicationDirPath();
  gPath = benchDir + "/info_import_100k.xlsx";
  if (!QFile::exists(gPath)) makeBenchWorkbook(gPath.toStdString(), kRows, true);
  gBytes = readAll(gPath);
  const double sheetMiB = double(entrySize(gPath, "xl/worksheets/sheet1.xml")) / (1 << 20);
  const double stringsMiB = double(entrySize(gPath, "xl/sharedStrings.xml")) / (1 << 20);
  std::printf("workbook: %s, %zu bytes; sheet XML %.1f MiB, shared strings %.1f MiB; %d data rows x 10 columns\n",
              gPath.toUtf8().constData(), gBytes.size(), sheetMiB, stringsMiB, kRows);

  // Memory first, before the benchmarks have grown the heap; a small grid first so that the widgets'
  // own first-use costs (fonts, styles) are not counted as the import's.
  {
    auto small = std::make_shared<info_pages::ImportTable>(QStringList{"a"});
    small->appendRow({"x"});
    info_pages::BatchImportDialog warm(small, emptyState());
    warm.show();
    QApplication::processEvents();
  }
  const Memory reader = measure([] { benchmark::DoNotOptimize(excel::Excel::decodeBytes(gBytes).tables().size()); });
  const Memory visit = measure([] {
    std::size_t cells = 0;
    excel::Excel::visitFirstSheet(gBytes, [&](std::span<const excel::Data> row) { cells += row.size(); });
    benchmark::DoNotOptimize(cells);
  });
  std::shared_ptr<info_pages::InfoPageState> memState = emptyState();
  std::unique_ptr<info_pages::BatchImportDialog> shownGrid;
  const Memory import = measure([&] {
    info_pages::ImportRead read = QCoro::waitFor(info_pages::readWorkbookFile(gPath));
    shownGrid = std::make_unique<info_pages::BatchImportDialog>(std::make_shared<info_pages::ImportTable>(std::move(read.table)), memState);
    shownGrid->show();
    QApplication::processEvents();
  });
  shownGrid.reset();

  benchmark::Initialize(&argc, argv);
  Capture capture;
  benchmark::RunSpecifiedBenchmarks(&capture);

  const double decodeMs = capture.ms["BM_ReaderDecode/min_time:2.000"];
  const double gridMs = capture.ms["BM_ImportToGrid/min_time:2.000/real_time"];
  const double saveMs = capture.ms["BM_SaveImport/iterations:5"];
  const double boxMs = capture.ms["BM_BoxBatchWrite/iterations:5"];
  std::printf("\n%-40s %10s %10s\n", "", "ms", "ratio");
  std::printf("%-40s %10.1f %10s\n", "reader: decode the workbook", decodeMs, "1.00");
  std::printf("%-40s %10.1f %10.2f   target: at most 1.5 x the reader\n", "picked file to editing grid shown", gridMs,
              gridMs / decodeMs);
  std::printf("%-40s %10.1f %10s\n", "box: batch write of the records", boxMs, "1.00");
  std::printf("%-40s %10.1f %10.2f   target: at most 2 x the box\n", "\"保存\" of the rows in one batch", saveMs, saveMs / boxMs);
  for (const char* name : {"BM_SearchKeystroke/0", "BM_SearchKeystroke/1"})
    std::printf("%-40s %10.2f %10s   target: at most 16 ms\n",
                std::string(name).back() == '0' ? "search keystroke, typing (100,000)" : "search keystroke, deleting (100,000)",
                capture.ms[name], "");
  std::printf("\nmemory, MiB: %-27s %12s %10s   (sheet XML %.1f, 3 x = %.1f)\n", "", "peak (RSS)", "held (heap)", sheetMiB,
              3 * sheetMiB);
  const auto line = [&](const char* name, const Memory& m) {
    std::printf("%-40s %12.1f %10.1f   peak %.2f x, held %.2f x the sheet XML\n", name, m.peakMiB, m.heapMiB,
                m.peakMiB / sheetMiB, m.heapMiB / sheetMiB);
  };
  line("reader: decode the workbook", reader);
  line("reader: visit the first sheet's rows", visit);
  line("picked file to editing grid shown", import);
  benchmark::Shutdown();
  page.reset();
  BoxStore::closeForTests();
  delete gBoxes;
  return 0;
}
