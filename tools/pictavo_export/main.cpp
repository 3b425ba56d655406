// pictavo_export IN OUT.png [--step] [--no-workers]: the editor's final capture of a picture
//   (unedited shortcut, re-encoding, the 2000 × 2000 cap); --step adds one empty filter step so the
//   capture and the trim run; --no-workers takes the UI-thread path.
// pictavo_export --jpeg IN OUT.jpg: our JPEG encoder on the decoded picture as it is; prints the
//   time of the encoding alone as "encode ms: N".
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <cstdio>

#include "pictavo/model/editor_image.h"
#include "pictavo/render/content_recorder.h"
#include "pictavo/render/jpeg_encoder.h"
#include "utils/bounded_file.h"
#include "utils/image_util.h"

using namespace pictavo;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The picture given on the command line; a pipe or a device would be read for ever, so only a regular
// file is read.
QByteArray readInput(const QString& path) {
  if (const std::optional<QString> why = notARegularFile(path))
    throw std::runtime_error("cannot read " + path.toStdString() + ": " + why->toStdString());
  return readFileAsUint8List(path);
}

int usage() {
  std::fprintf(stderr, "usage: pictavo_export IN OUT.png [--step] [--no-workers]\n"
                       "       pictavo_export --jpeg IN OUT.jpg\n");
  return 2;
}

QCoro::Task<std::optional<QByteArray>> finalCapture(ContentRecorderController* controller, CaptureContent content,
                                                    std::optional<QByteArray> source) {
  co_await controller->workersStarted();
  QCoro::Task<std::optional<QByteArray>> task = controller->captureFinalScreenshot(nullptr, std::move(content), source);
  std::optional<QByteArray> bytes = co_await std::move(task);
  co_return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ImageUtil::limitDecodedPictures();  // the program's own limit: a 48-megapixel photo decodes
  QStringList args = app.arguments().mid(1);
  try {
    if (!args.isEmpty() && args.first() == "--jpeg") {
      if (args.size() != 3) return usage();
      const QImage image = decodePicture(readInput(args[1]));
      QElapsedTimer timer;
      timer.start();
      const QByteArray jpeg = JpegHealthyEncoder().encode(image);
      const qint64 ms = timer.elapsed();
      if (!writeFile(args[2], jpeg)) throw std::runtime_error("cannot write " + args[2].toStdString());
      std::printf("encode ms: %lld\n", static_cast<long long>(ms));
      return 0;
    }
    const bool step = args.removeAll("--step") > 0;
    const bool noWorkers = args.removeAll("--no-workers") > 0;
    if (args.size() != 2) return usage();
    const QByteArray bytes = readInput(args[0]);
    const QSizeF body(1280, 720);  // a desktop editor body
    CaptureContent content{decodePicture(bytes), {}, body, decodeImageInfos(bytes, {}, body)};
    ContentRecorderController controller(PictavoConfigs{}, false, noWorkers ? 1 : QThread::idealThreadCount());
    std::optional<QByteArray> source;
    if (!step) source = bytes;  // the first step: the unedited picture
    const std::optional<QByteArray> out = QCoro::waitFor(finalCapture(&controller, std::move(content), source));
    if (!out || out->isEmpty()) throw std::runtime_error("the capture produced nothing");
    if (!writeFile(args[1], *out)) throw std::runtime_error("cannot write " + args[1].toStdString());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pictavo_export: %s\n", e.what());
    return 1;
  }
}
