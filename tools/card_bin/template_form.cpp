/*
 * Turns a template into a bin and, if asked, a preview and one PNG per layer. The job runs in a
 * fixed order: load, check the size, fill in device values, write layers, encode, write files.
 * Loading and layer writing report failure by exception, while encode() hands it back as text in
 * Encoded; runTemplateJob() turns both into a message and the result 1.
 */
#include "template_form.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <qcoro/qcorotask.h>

#include "entities/template.h"
#include "services/system_templates.h"
#include "services/worker_pool.h"
#include "utils/bounded_file.h"
#include "value_json.h"

namespace {

constexpr qint64 kMaxTemplateFile = 16 * 1024 * 1024;

// With a non-empty error the caller writes neither array, even if bin was already done.
struct Encoded {
  QByteArray bin;
  QByteArray preview;
  QString error;
};

// Awaited here so an encoder error comes back as text.
QCoro::Task<Encoded> encode(TemplateConstPtr t, DeviceType type, bool withPreview, WorkerPool* pool) {
  Encoded out;
  try {
    out.bin = co_await t->toBin(type, *pool);
    if (withPreview) out.preview = co_await t->convertToDithererImage(type.colorValues(), *pool);
  } catch (const std::exception& e) {
    out.error = QString::fromUtf8(e.what());
  }
  co_return out;
}

TemplatePtr loadTemplate(const TemplateJob& job) {
  if (!job.builtinId.isEmpty()) {
    for (const Value& map : systemTemplateMaps())
      if (map.toMap().value("id") == Value(job.builtinId)) return Template::fromJson(map.toMap());
    throw std::runtime_error(("no built-in template " + job.builtinId).toStdString());
  }
  const BoundedRead file = readBoundedFile(job.templateFile, kMaxTemplateFile);
  if (file.failure == BoundedRead::Failure::tooLarge) throw std::runtime_error("template file too large");
  if (!file.ok()) throw std::runtime_error(("cannot read " + job.templateFile + ": " + file.error).toStdString());
  const Value v = valueFromJson(file.bytes);
  if (!v.isMap()) throw std::runtime_error("the template file holds no map");
  return Template::fromJson(v.toMap());
}

}  // namespace

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // write() may only fill QFile's buffer, so flush() is what brings a full disk to light while it
  // can still be reported.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
    std::fprintf(stderr, "card_bin: cannot write %s: %s\n", qPrintable(path), qPrintable(f.errorString()));
    return false;
  }
  return true;
}

int runTemplateJob(const TemplateJob& job) {
  // The platform plugin is chosen when QGuiApplication is constructed, so the default must be set
  // before that; a value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps hold of argc and argv, which must therefore outlive it.
  static int argc = 1;
  static char name[] = "card_bin";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  try {
    TemplatePtr t = loadTemplate(job);
    if (t->width != job.type.width() || t->height != job.type.height()) {
      std::fprintf(stderr, "card_bin: the template is %dx%d, but %s needs a %dx%d design\n", t->width, t->height,
                   qPrintable(job.type.memberName()), job.type.width(), job.type.height());
      return 1;
    }
    // Must precede both the layers and the encoding, so that they are drawn with the device's
    // values. A company id of 0x6403 gives version 3 and battery 100; without a device id that
    // field is passed empty.
    if (job.deviceId || job.companyId) {
      ReservedKeyValues device;
      device.deviceId = job.deviceId.value_or(QString());
      if (job.companyId) {
        device.version = *job.companyId & 0xFF;
        device.battery = (*job.companyId >> 8) & 0xFF;
      }
      t->synchronizationBleDevice(device);
    }
    if (!job.layersDir.isEmpty()) {
      if (!QDir().mkpath(job.layersDir)) {
        std::fprintf(stderr, "card_bin: cannot make %s\n", qPrintable(job.layersDir));
        return 1;
      }
      // Each layer is written as it is drawn, so a template of many blocks never holds them all.
      t->forEachLayer([&](qsizetype i, const QImage& layer) {
        // Pads to two digits: layer 3 becomes layer_03.png, and layer 100 becomes layer_100.png.
        const QString path = QDir(job.layersDir).filePath(QStringLiteral("layer_%1.png").arg(i, 2, 10, QLatin1Char('0')));
        if (!layer.save(path, "PNG")) throw std::runtime_error(("cannot write " + path).toStdString());
      });
    }
    WorkerPool pool;
    // waitFor() spins an event loop until encode() ends, so the pointer to the local pool stays
    // valid throughout.
    const Encoded out = QCoro::waitFor(encode(t, job.type, !job.preview.isEmpty(), &pool));
    if (!out.error.isEmpty()) {
      std::fprintf(stderr, "card_bin: %s\n", qPrintable(out.error));
      return 1;
    }
    if (!writeFile(job.bin, out.bin)) return 1;
    if (!job.preview.isEmpty() && !writeFile(job.preview, out.preview)) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "card_bin: %s\n", e.what());
    return 1;
  }
  return 0;
}
