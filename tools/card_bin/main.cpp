// card_bin: turns a full-size design picture, or a template, into the bin a panel receives, and its
// dithered preview.
//   card_bin --type RA_074|RD_026|RE_040 IN.png OUT.bin [--preview OUT.png]
//   card_bin --type T --template FILE.json|--builtin ID OUT.bin [--preview OUT.png] [--layers DIR]
//            [--device-id HEX12] [--company-id N]
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdio>
#include <exception>
#include <future>
#include <optional>

#include "enums/device_type.h"
#include "template_form.h"
#include "utils/bitmap_encoder.h"
#include "utils/bounded_file.h"
#include "utils/image_util.h"

namespace {

// Returns 2, so that callers can end with return usage(); failures after the arguments were
// accepted return 1.
int usage() {
  std::fprintf(stderr,
               "usage: card_bin --type RA_074|RD_026|RE_040 IN.png OUT.bin [--preview OUT.png]\n"
               "       card_bin --type T --template FILE.json|--builtin ID OUT.bin [--preview OUT.png]\n"
               "                [--layers DIR] [--device-id HEX12] [--company-id N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ImageUtil::limitDecodedPictures();
  std::optional<DeviceType> type;
  QString preview;
  QStringList positional;
  TemplateJob job;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == "--template" || arg == "--builtin" || arg == "--layers" || arg == "--device-id" ||
        arg == "--company-id") {
      // The value is the next argument whatever it looks like, even one starting with --; an
      // option at the end of the line has none.
      if (++i >= argc) return usage();
      const QString value = QString::fromLocal8Bit(argv[i]);
      if (arg == "--template") job.templateFile = value;
      else if (arg == "--builtin") job.builtinId = value;
      else if (arg == "--layers") job.layersDir = value;
      else if (arg == "--device-id") job.deviceId = value;
      else {
        bool ok = false;
        // Base 0 accepts 258, 0x102 or octal 0402. The ok flag is needed because toInt returns 0
        // on failure, which is also a valid id. The range is 16 bits because runTemplateJob splits
        // the number into two bytes.
        const int id = value.toInt(&ok, 0);
        if (!ok || id < 0 || id > 0xFFFF) return usage();
        job.companyId = id;
      }
    } else if (arg == "--type" || arg == "--preview") {
      if (++i >= argc) return usage();
      const QString value = QString::fromLocal8Bit(argv[i]);
      if (arg == "--preview") {
        preview = value;
      } else if (!(type = DeviceType::fromMemberName(value))) {
        std::fprintf(stderr, "card_bin: unknown device type %s\n", qPrintable(value));
        return usage();
      }
    } else if (arg.startsWith("--")) {
      // Without this a misspelt option would be taken for a file name.
      return usage();
    } else {
      positional << arg;
    }
  }
  const bool templateForm = !job.templateFile.isEmpty() || !job.builtinId.isEmpty();
  if (templateForm) {
    // This form needs a single source, file or built-in, and one positional argument, the output.
    if (!type || positional.size() != 1 || (!job.templateFile.isEmpty() && !job.builtinId.isEmpty())) return usage();
    job.type = *type;
    job.bin = positional[0];
    job.preview = preview;
    return runTemplateJob(job);
  }
  // These options act only on a template, so here they are refused rather than ignored.
  if (!job.layersDir.isEmpty() || job.deviceId || job.companyId) return usage();
  if (!type || positional.size() != 2) return usage();

  if (const std::optional<QString> why = notARegularFile(positional[0])) {
    std::fprintf(stderr, "card_bin: cannot read %s: %s\n", qPrintable(positional[0]), qPrintable(*why));
    return 1;
  }
  // Reading through QImageReader keeps the reason for a failure, which a QImage built from the
  // path would not give.
  QImageReader reader(positional[0]);
  QImage picture = reader.read();
  if (picture.isNull()) {
    std::fprintf(stderr, "card_bin: cannot read %s: %s\n", qPrintable(positional[0]),
                 qPrintable(reader.errorString()));
    return 1;
  }
  if (picture.size() != type->pixelSize()) {
    std::fprintf(stderr, "card_bin: %s is %dx%d, but %s needs a %dx%d design\n", qPrintable(positional[0]),
                 picture.width(), picture.height(), qPrintable(type->memberName()), type->width(),
                 type->height());
    return 1;
  }

  try {
    // The lambda below holds a reference to message, so message must be declared before the
    // future: on an early return or an exception the future is destroyed first, and its destructor
    // waits for a running task.
    const BitmapMessage message{{picture}, type->colorValues(), type->rotation()};
    // The preview is independent of the bin: encode it alongside, as the application's workers would.
    auto previewBytes = std::async(preview.isEmpty() ? std::launch::deferred : std::launch::async,
                                   [&message] { return imgImagesDithererToUint8List(message); });
    // The bin is encoded on this thread while the preview runs on another. Without --preview the
    // task is deferred and, as get() is not called, never runs. get() also rethrows an encoder's
    // exception here, where the catch reports it.
    if (!writeFile(positional[1], imgImagesToBin(message))) return 1;
    if (!preview.isEmpty() && !writeFile(preview, previewBytes.get())) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "card_bin: %s\n", e.what());
    return 1;
  }
  return 0;
}
