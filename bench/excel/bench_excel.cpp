// Decoding a 100,000 x 10 workbook and walking its first sheet, against the floor (inflating the
// parts and parsing their XML, nothing more) and two peers run as whole processes: openpyxl in
// read-only mode and the npm package xlsx (installed into the bench folder when missing).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <vector>
#include <zip.h>

#include "excel/excel.h"
#include "excel/xml_part.h"
#include "make_workbook.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100'000;
// Filled once in main before the benchmarks run. The passes read from memory, so disk time is not
// measured, and forked children inherit the bytes.
std::string gBytes;
fs::path gWorkbook;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Inflates every part and parses its XML: what any reader has to do at least.
std::size_t floorPass(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves ownership with the caller: libzip neither copies nor frees the buffer, so bytes
  // must outlive the archive.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &error);
  std::size_t nodes = 0;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    // Sized to the inflated length. The parser below works in place, so the text has to be
    // writable and outlive doc, which the order of declaration ensures.
    std::string text(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, text.data(), text.size());
    zip_fclose(f);
    pugi::xml_document doc;
    doc.load_buffer_inplace(text.data(), text.size(), excel::detail::kXmlParseFlags);
    // Adds one for each part that parsed to something, which gives the caller a result that
    // depends on the work.
    nodes += static_cast<std::size_t>(doc.first_child() ? 1 : 0);
  }
  // Closes the archive without writing and releases its source.
  zip_discard(z);
  zip_error_fini(&error);
  return nodes;
}

// Decodes and walks the present cells of the first sheet, touching every value.
std::size_t decodeAndWalk(const std::string& bytes) {
  const excel::Excel workbook = excel::Excel::decodeBytes(bytes);
  const auto tables = workbook.tables();
  std::size_t sum = 0;
  // Adding 1 to the kind makes a value of kind 0 count as well. visitAndWalk uses the same sum, so
  // the two benchmarks touch the values in the same way.
  for (const excel::Data& d : tables.front().second->cells())
    if (d.value()) sum += static_cast<std::size_t>(d.value()->kind()) + 1;
  return sum;
}

// The same cells handed out a row at a time, never all in memory.
std::size_t visitAndWalk(const std::string& bytes) {
  std::size_t sum = 0;
  // Rows are read inside the callback and nothing is kept from them, which is what holds memory
  // low compared with decodeAndWalk.
  excel::Excel::visitFirstSheet(bytes, [&](std::span<const excel::Data> row) {
    for (const excel::Data& d : row)
      if (d.value()) sum += static_cast<std::size_t>(d.value()->kind()) + 1;
  });
  return sum;
}

// The dense grid, and the text form of every value.
std::size_t decodeRowsText(const std::string& bytes) {
  const excel::Excel workbook = excel::Excel::decodeBytes(bytes);
  std::size_t sum = 0;
  // The dense grid also has places without a cell, given as null pointers, hence the extra check
  // on d.
  for (const auto& row : workbook.tables().front().second->rows())
    for (const excel::Data* d : row)
      if (d && d->value()) sum += d->value()->toString().size();
  return sum;
}

void BM_Floor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(floorPass(gBytes));
}
void BM_DecodeAndWalk(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(decodeAndWalk(gBytes));
}
void BM_VisitAndWalk(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(visitAndWalk(gBytes));
}
void BM_DecodeRowsText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(decodeRowsText(gBytes));
}

// MinTime becomes part of the reported name, as in "BM_Floor/min_time:2.000". main looks results
// up by that name, so a change here needs the same change there.
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeAndWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VisitAndWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeRowsText)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the usual console table and also keeps each result by name, so that main can work out
// ratios afterwards.
class Capture : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time comes in the unit of the benchmark. It is milliseconds here because each
    // one above is registered with kMillisecond.
    for (const Run& r : runs) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

struct ProcessResult {
  bool ok = false;
  std::string output;
  double wallSeconds = 0;
  long peakKiB = 0;
};

// Runs a command, capturing its standard output, its wall time and its peak resident memory.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  ProcessResult r;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return r;
  // Taken before the fork, so the wall time includes starting the program.
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only standard output is captured; error messages still reach the terminal.
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    // Runs in the child, so the parent's environment stays as it was. putenv keeps the pointer
    // instead of copying, and the strings live until the exec.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Searches PATH, so plain names such as "npm" work. It returns only when the program could not
    // be started.
    execvp(args[0], args.data());
    // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
    // which could print text twice. The 127 makes ok false.
    _exit(127);
  }
  // As long as the parent holds a write end, read() never reports the end of the output and the
  // loop below would hang.
  close(pipeFds[1]);
  char buf[4096];
  // The output is drained before waiting: a child that fills the pipe would block, and waiting
  // first would then never end.
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, whereas getrusage would combine all children waited
  // for so far.
  wait4(pid, &status, 0, &usage);
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakKiB = usage.ru_maxrss;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// Peak resident memory of one pass in a fresh child process.
template <class F>
long peakOfChild(F pass) {
  // A process's peak never goes down again, so each pass needs its own child. The child starts
  // with the parent's memory, workbook bytes included, and so that is part of the figure.
  const pid_t pid = fork();
  if (pid == 0) {
    benchmark::DoNotOptimize(pass(gBytes));
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return usage.ru_maxrss;
}

// An empty seconds means the peer has no result, and missing then holds the reason to print.
struct Peer {
  std::string name;
  std::optional<double> seconds;  // best inner time of three runs
  double wall = 0;
  long peakKiB = 0;
  std::string missing;
};

Peer runPeer(const std::string& name, const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  Peer p{name};
  for (int i = 0; i < 3; ++i) {
    ProcessResult r = runProcess(argv, env);
    if (!r.ok) {
      p.missing = "did not run (" + argv[0] + ")";
      return p;
    }
    // The peer prints the seconds it measured itself, so the start of its interpreter is not held
    // against it; that shows up in the wall time.
    const double s = std::stod(r.output);
    if (!p.seconds || s < *p.seconds) {
      p.seconds = s;
      // Kept from the fastest run, while the peak is the highest of all three. With 3.2, 3.0 and
      // 3.1 s, seconds is 3.0 and wall belongs to the second run.
      p.wall = r.wallSeconds;
    }
    p.peakKiB = std::max(p.peakKiB, r.peakKiB);
  }
  return p;
}

std::string python() {
  // Takes the first interpreter that can import openpyxl, not merely the first that exists; an
  // empty result means neither can.
  for (const char* p : {"/usr/bin/python3", "python3"})
    if (runProcess({p, "-c", "import openpyxl"}).ok) return p;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  // The folder of the running program, whatever the current directory is. /proc makes this Linux
  // only.
  const fs::path benchDir = fs::canonical("/proc/self/exe").parent_path();
  gWorkbook = benchDir / "excel_bench_100k.xlsx";
  // Made once and reused by later runs, so a changed kRows takes effect only after the old
  // workbook is deleted.
  if (!fs::exists(gWorkbook)) makeBenchWorkbook(gWorkbook.string(), kRows);
  gBytes = readAll(gWorkbook);
  // The extra row is the header.
  std::printf("workbook: %s, %zu bytes, %d rows x 10 columns\n", gWorkbook.c_str(), gBytes.size(), kRows + 1);

  benchmark::Initialize(&argc, argv);
  Capture capture;
  benchmark::RunSpecifiedBenchmarks(&capture);

  const double floorMs = capture.ms["BM_Floor/min_time:2.000"];
  const double decodeMs = capture.ms["BM_DecodeAndWalk/min_time:2.000"];
  const double visitMs = capture.ms["BM_VisitAndWalk/min_time:2.000"];

  std::vector<Peer> peers;
  // Setting the variable is enough, even to an empty value.
  const bool skipPeers = std::getenv("EXCEL_BENCH_NO_PEERS") != nullptr;
  const std::string py = skipPeers ? std::string() : python();
  // Skipped peers get no row at all, a missing one gets a row with the reason, and the rest are
  // measured.
  if (skipPeers) {
  } else if (py.empty()) {
    peers.push_back({"openpyxl (read-only)", std::nullopt, 0, 0, "missing: python3 with openpyxl"});
  } else {
    peers.push_back(runPeer("openpyxl (read-only)", {py, NV_EXCEL_BENCH_DIR "/peer_openpyxl.py", gWorkbook.string()}));
  }
  const fs::path modules = benchDir / "node_modules";
  if (skipPeers) {
  } else if (!fs::exists(modules / "xlsx") && runProcess({"npm", "--version"}).ok) {
    std::printf("installing the npm package xlsx into %s\n", benchDir.c_str());
    // The result is not looked at here; the folder check below decides whether the package can be
    // used.
    runProcess({"npm", "install", "--silent", "--no-audit", "--no-fund", "--prefix", benchDir.string(), "xlsx"});
  }
  if (skipPeers) {
  } else if (!fs::exists(modules / "xlsx")) {
    peers.push_back({"npm xlsx", std::nullopt, 0, 0, "missing: node with the npm package xlsx"});
  } else {
    // The script lies in the source folder and the package in the bench folder, so NODE_PATH tells
    // node where to find it.
    peers.push_back(runPeer("npm xlsx", {"node", NV_EXCEL_BENCH_DIR "/peer_sheetjs.js", gWorkbook.string()},
                            {"NODE_PATH=" + modules.string()}));
  }

  const long decodePeak = peakOfChild(decodeAndWalk);
  const long floorPeak = peakOfChild(floorPass);
  const long visitPeak = peakOfChild(visitAndWalk);
  std::printf("\n%-24s %10s %10s %12s\n", "", "ms", "ratio", "peak MiB");
  // Peaks come in KiB, as Linux reports them, and are divided by 1024 for the MiB column.
  std::printf("%-24s %10.1f %10s %12.1f\n", "floor (inflate + XML)", floorMs, "1.00", floorPeak / 1024.0);
  std::printf("%-24s %10.1f %10.2f %12.1f   target: within 2.5 x floor\n", "decode + walk", decodeMs,
              decodeMs / floorMs, decodePeak / 1024.0);
  std::printf("%-24s %10.1f %10.2f %12.1f   (rows handed out one at a time)\n", "visit rows + walk", visitMs,
              visitMs / floorMs, visitPeak / 1024.0);
  for (const Peer& p : peers) {
    if (!p.seconds) {
      std::printf("%-24s %s\n", p.name.c_str(), p.missing.c_str());
      continue;
    }
    // The ratio is against the floor, the last figure against decode + walk. With a floor of 800
    // ms, a decode of 1600 ms and a peer at 20 s, the ratio is 25.00 and the factor 12.5.
    std::printf("%-24s %10.1f %10.2f %12.1f   (whole process %.2f s); ours is %.1f x faster\n", p.name.c_str(),
                *p.seconds * 1000, *p.seconds * 1000 / floorMs, p.peakKiB / 1024.0, p.wall, *p.seconds * 1000 / decodeMs);
  }
  // The targets are there to be read beside the table; the exit code does not depend on them.
  std::printf("targets: >= 10 x faster than openpyxl, >= 4 x faster than npm xlsx\n");
  benchmark::Shutdown();
  return 0;
}
