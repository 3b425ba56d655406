// The panel pipeline in process (two layers composited, rotated, dithered, packed, compressed) per device
// type on a photo-like and a text-like design; then card_bin against ImageMagick's error-diffusion remap of
// the same picture to the same palette, both as whole processes.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "enums/device_type.h"
#include "utils/bitmap_encoder.h"
#include "utils/ditherer.h"
#include "utils/image_bin.h"

// Handed to posix_spawn, so the child processes get this process's variables, including the
// QT_QPA_PLATFORM that main sets.
extern char** environ;

namespace {

// Bottom layer of a photo-like design: smooth colour fields with grain.
QImage photoLayer(QSize size) {
  QImage img(size, QImage::Format_RGBA8888);
  // The fixed seed gives the same picture on each run, so timings and byte counts can be compared
  // between runs.
  QRandomGenerator rng(42);
  for (int y = 0; y < size.height(); ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < size.width(); ++x) {
      const double fx = double(x) / size.width(), fy = double(y) / size.height();
      // From -12 to 11, and the same value for all three channels, so the grain changes brightness
      // rather than hue.
      const int grain = int(rng.bounded(24)) - 12;
      row[4 * x + 0] = uchar(std::clamp(int(128 + 110 * std::sin(6 * fx + 2 * fy)) + grain, 0, 255));
      row[4 * x + 1] = uchar(std::clamp(int(128 + 100 * std::cos(5 * fy - 3 * fx)) + grain, 0, 255));
      // Red stays within 6 to 249 and green within 16 to 239 even with grain. Blue starts at 0
      // along the top and left edges, where a grain of -12 would wrap to a bright value in the
      // uchar cast without the clamp.
      row[4 * x + 2] = uchar(std::clamp(int(255 * fx * fy) + grain, 0, 255));
      row[4 * x + 3] = 255;
    }
  }
  return img;
}

// Top layer: a half-transparent panel and lines of text, the way template blocks are drawn.
QImage overlayLayer(QSize size, bool textHeavy) {
  QImage img(size, QImage::Format_RGBA8888);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRect(size.width() / 10, size.height() / 10, size.width() / 3, size.height() / 4),
             QColor(255, 255, 255, 160));
  QFont font;
  // At a height of 480 this gives 48 px for the text-like design and 80 px for the photo-like one;
  // 12 px is the floor on small panels.
  font.setPixelSize(std::max(12, size.height() / (textHeavy ? 10 : 6)));
  font.setBold(true);
  p.setFont(font);
  const int lines = textHeavy ? 6 : 2;
  for (int i = 0; i < lines; ++i) {
    p.setPen(i % 3 == 0 ? Qt::red : Qt::black);
    p.drawText(QRect(10, 10 + i * size.height() / lines, size.width() - 20, size.height() / lines),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("张三 Zhang San 研发部 Room 401"));
  }
  return img;
}

// Layers are listed bottom first. The photo design gets the light overlay of two lines, the text
// design a white ground and six lines.
QList<QImage> design(DeviceType type, bool photo) {
  const QSize size = type.pixelSize();
  QImage bottom = photo ? photoLayer(size) : QImage(size, QImage::Format_RGBA8888);
  if (!photo) bottom.fill(Qt::white);
  return {bottom, overlayLayer(size, !photo)};
}

void BM_Pipeline(benchmark::State& state) {
  const DeviceType type = DeviceType::values()[state.range(0)];
  const bool photo = state.range(1) == 0;
  // Built outside the loop, so drawing the layers is not part of the measured time.
  const BitmapMessage message{design(type, photo), type.colorValues(), type.rotation()};
  qsizetype bytes = 0;
  for (auto _ : state) {
    const QByteArray bin = imgImagesToBin(message);
    bytes = bin.size();
    benchmark::DoNotOptimize(bin.constData());
  }
  state.SetLabel(QStringLiteral("%1 %2 %3x%4 -> %5 bytes")
                     .arg(type.memberName(), photo ? "photo" : "text")
                     .arg(type.width())
                     .arg(type.height())
                     .arg(bytes)
                     .toStdString());
}
// Six runs: type indices 0 to 2, each with the photo (0) and the text design (1). Each index must
// exist in DeviceType::values().
BENCHMARK(BM_Pipeline)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The 800 x 480 photo-like pipeline stage by stage.
void BM_Stage(benchmark::State& state) {
  const DeviceType type = DeviceType::RA_074;
  const QList<QImage> layers = design(type, true);
  // The input of each stage is prepared once here, so a case in the loop times its own stage and
  // none of those before it.
  const QImage flat = flattenLayers(layers);
  const QImage rotated = rotateClockwise(flat, 270);
  // Shares pixels with rotated until the ditherer writes; QImage then detaches, and rotated stays
  // undithered for case 2.
  QImage dithered = rotated;
  DithererUtil::imgImage(dithered, type.colorValues());
  const QByteArray packed = ImageBinUtil::color3ImgToBin(dithered);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: benchmark::DoNotOptimize(flattenLayers(layers).constBits()); break;
      case 1: benchmark::DoNotOptimize(rotateClockwise(flat, 270).constBits()); break;
      case 2: {
        // The ditherer works in place, so each iteration needs a fresh undithered copy. Its cost
        // is in the figure, as the label says.
        QImage img = rotated.copy();
        DithererUtil::imgImage(img, type.colorValues());
        benchmark::DoNotOptimize(img.constBits());
        break;
      }
      case 3: benchmark::DoNotOptimize(ImageBinUtil::color3ImgToBin(dithered).constData()); break;
      default: benchmark::DoNotOptimize(ImageBinUtil::bytesCompress(packed).constData()); break;
    }
  }
  // The order must match the case numbers above and the range registered below.
  static const char* names[] = {"flatten", "rotate", "dither (with a copy)", "pack", "compress"};
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_Stage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_Preview(benchmark::State& state) {
  const DeviceType type = DeviceType::RA_074;
  // Rotation 0: the preview is measured upright, unlike BM_Pipeline, which passes the type's own
  // rotation.
  const BitmapMessage message{design(type, true), type.colorValues(), 0};
  for (auto _ : state) benchmark::DoNotOptimize(imgImagesDithererToUint8List(message).size());
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);

// Wall time of one whole process, in milliseconds; negative when it failed.
double runProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers refer into args, which therefore has to outlive the spawn; the list must end with
  // a null.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawn does not search PATH, so args[0] has to be a path to the program. It reports
  // failure as a nonzero error number, not through errno.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto t1 = std::chrono::steady_clock::now();
  // Death by a signal counts as a failure just like a nonzero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double medianOf(int runs, const std::vector<std::string>& args) {
  std::vector<double> t;
  // The result is dropped on purpose; a program that cannot run shows up in the timed runs below.
  runProcess(args);  // warm the file cache
  for (int i = 0; i < runs; ++i) {
    const double ms = runProcess(args);
    if (ms < 0) return -1;
    t.push_back(ms);
  }
  std::sort(t.begin(), t.end());
  // With 11 runs this is index 5, with five faster and five slower runs around it. An even count
  // would give the upper of the two middle values.
  return t[t.size() / 2];
}

int compareProcesses() {
  const char* convert = "/usr/bin/convert";
  QTemporaryDir dir;
  const auto path = [&](const QString& name) { return dir.filePath(name).toStdString(); };
  constexpr int kRuns = 11;
  int status = 0;
  std::printf("\nWhole processes, median of %d runs (card_bin writes the bin and the dithered preview PNG):\n",
              kRuns);
  for (DeviceType type : DeviceType::values()) {
    const QString tag = type.memberName();
    // Both programs read this same flattened PNG, so they start from equal input.
    flattenLayers(design(type, true)).save(dir.filePath(tag + ".png"));
    QImage palette(int(type.colorValues().size()), 1, QImage::Format_RGB32);
    // One pixel per colour: -remap takes its palette from the colours of an image, so a
    // three-colour type gives a 3 x 1 picture.
    for (int i = 0; i < palette.width(); ++i) palette.setPixel(i, 0, type.colorValues()[i]);
    palette.save(dir.filePath(tag + "-palette.png"));

    const double ours = medianOf(kRuns, {CARD_BIN_PATH, "--type", tag.toStdString(), path(tag + ".png"),
                                         path(tag + ".bin"), "--preview", path(tag + "-preview.png")});
    const double theirs = medianOf(kRuns, {convert, path(tag + ".png"), "-dither", "FloydSteinberg", "-remap",
                                           path(tag + "-palette.png"), path(tag + "-im.png")});
    if (ours < 0 || theirs < 0) {
      std::printf("  %s: a process failed (card_bin %.1f, convert %.1f)\n", qPrintable(tag), ours, theirs);
      // One failing type makes the exit code 1, but the remaining types are still measured.
      status = 1;
      continue;
    }
    // 20 ms against 100 ms prints ratio 0.200. The target is only printed; missing it leaves the
    // exit code at 0.
    std::printf("  %s %dx%d: card_bin %.1f ms, convert %.1f ms, ratio %.3f (target <= 0.25)\n", qPrintable(tag),
                type.width(), type.height(), ours, theirs, ours / theirs);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the QGuiApplication, whose constructor picks the platform plugin; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // fonts for the text layers
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return compareProcesses();
}
