// Pushes one picture to one simulated device through the real link code, in virtual time.
//   sim_push --type RA_074|RD_026|RE_040 [--side a|b|ab] [--fault FAULT] IN.png REBUILT.png
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>
#include <QRandomGenerator>
#include <cstdio>

#include "ble/simulated_central.h"
#include "entities/ble_device.h"
#include "entities/refresh_log.h"
#include "reactive/registry.h"
#include "services/ble_plus_service.h"
#include "time/virtual_scheduler.h"
#include "utils/bitmap_encoder.h"
#include "utils/bounded_file.h"
#include "utils/device_key.h"
#include "utils/image_util.h"
#include "utils/log.h"
#include "utils/panel_picture.h"

namespace {

// The one address used for the simulated device, the BleDevice that stands for it and the lookup
// of the result; they must agree.
constexpr quint64 kAddress = 0xA4C138F0FFFE;

// Shared between attempt(), which writes it, and main(), which tests finished while virtual time
// advances.
struct Run {
  bool finished = false;
  bool result = false;
};

// The raw pointers refer to objects main() keeps, which must live until finished is set; the log
// pointer and the bin are taken by value so that the coroutine holds its own across suspensions.
QCoro::Task<> attempt(BlePlusService* ble, BleDevice* device, RefreshLogPtr attemptLog, QByteArray bin, Run* run) {
  try {
    if (co_await ble->scanDevice(*device) && co_await device->connect()) {
      // Virtual milliseconds: they count in the printed time but cost no real waiting.
      co_await Scheduler::instance().delay(1000);
      co_await device->discoverGATT();
      run->result = co_await device->refresh(attemptLog, bin);
      co_await device->disconnect();
      co_await Scheduler::instance().delay(1000);
    }
  } catch (const std::exception& e) {
    log::error("sim_push", e);
  }
  // Reached after a failed scan or a caught exception too, because runUntil() in main() waits for
  // it.
  run->finished = true;
}

int fail(const QString& message) {
  std::fprintf(stderr, "sim_push: %s\n", qPrintable(message));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ImageUtil::limitDecodedPictures();
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.setApplicationDescription("Pushes a picture to a simulated device and writes what the device rebuilt.");
  p.addHelpOption();
  p.addOption({"type", "RA_074, RD_026 or RE_040.", "type"});
  p.addOption({"side", "a, b or ab (default a).", "side", "a"});
  p.addOption({"fault", "A simulated fault, e.g. silent-after-packet:3.", "description", "none"});
  p.addPositionalArgument("IN.png", "The picture at the panel's design size.");
  p.addPositionalArgument("REBUILT.png", "Where the rebuilt picture goes.");
  p.process(app);
  if (p.positionalArguments().size() != 2) return fail("need IN.png and REBUILT.png");
  const auto type = DeviceType::fromMemberName(p.value("type"));
  if (!type) return fail("unknown --type " + p.value("type"));
  const auto fault = SimFault::parse(p.value("fault"));
  if (!fault)
    return fail(
        QStringLiteral("unknown --fault %1 (delays at most %2 ms)").arg(p.value("fault")).arg(SimFault::kMaxDelayMs));
  const QString sideName = p.value("side");
  if (sideName != "a" && sideName != "b" && sideName != "ab") return fail("unknown --side " + sideName);
  if (const std::optional<QString> why = notARegularFile(p.positionalArguments()[0]))
    return fail("cannot read " + p.positionalArguments()[0] + ": " + *why);
  const QImage in(p.positionalArguments()[0]);
  if (in.isNull()) return fail("cannot read " + p.positionalArguments()[0]);
  if (in.size() != type->pixelSize())
    return fail(QStringLiteral("the picture must be %1 x %2").arg(type->width()).arg(type->height()));
  const QByteArray bin = imgImagesToBin(BitmapMessage{{in}, type->colorValues(), type->rotation()});

  log::setOutput([](log::Logger, log::Level, const QString& framed) { std::printf("%s\n", qPrintable(framed)); });
  // A simulated device needs no real key: without one a one-off key serves both sides.
  QByteArray key = DeviceKey::fromEnvironment().value_or(QByteArray());
  if (key.isEmpty()) {
    for (int i = 0; i < 32; ++i) key.append("0123456789abcdef"[QRandomGenerator::global()->bounded(16)]);
  }
  DeviceKey::set(key);

  auto vs = std::make_shared<VirtualScheduler>();
  // Must be in place before attempt() runs, which takes its delays from Scheduler::instance().
  Scheduler::setInstance(vs);
  SimDeviceSpec description;
  // Takes the first of the comma-separated prefixes: AA,BB would give AA_SIM.
  description.name = type->namePrefixes().section(',', 0, 0) + "_SIM";
  description.address = kAddress;
  description.fault = *fault;
  auto central = std::make_shared<SimulatedCentral>(QList<SimDeviceSpec>{description}, key, *vs);
  BlePlusService& ble = BlePlusService::registerService(std::make_shared<BlePlusService>(central));

  BleAdvertisement ad;
  ad.name = description.name;
  BleDevice device(ad, 0, QString(), BlePeripheral::fromAddress(kAddress), std::nullopt, 0);
  RefreshLog entry;
  entry.side = Side::fromName(sideName);
  entry.deviceId = device.deviceId();
  Run run;
  // A QCoro task starts at once and runs to its first suspension; dropping the returned Task does
  // not cancel it. The rest happens inside runUntil().
  attempt(&ble, &device, makeObservable(entry), bin, &run);
  vs->runUntil([&] { return run.finished; });

  const auto& rebuilt = central->device(kAddress)->rebuilt();
  bool written = true;
  // A picture is written only after a successful refresh with a rebuilt bitmap; otherwise written
  // stays true, since there was nothing to write.
  if (run.result && rebuilt) {
    const QImage picture = panelPicture(rebuilt->bitmap, *type);
    // panelPicture() gives a null image for a bitmap of the wrong length, which counts as a failed
    // write.
    written = !picture.isNull() && picture.save(p.positionalArguments()[1], "PNG");
    if (!written) std::fprintf(stderr, "sim_push: cannot write %s\n", qPrintable(p.positionalArguments()[1]));
  }
  // The outcome of the push is in this line, not in the exit status: a failed push still returns
  // 0, and 1 means the picture could not be written.
  std::printf("result: %s, virtual ms: %lld\n", run.result ? "true" : "false", static_cast<long long>(vs->elapsedMs()));
  // The registry is emptied while the virtual scheduler is still the current instance.
  Registry::instance().clear();
  Scheduler::setInstance(nullptr);
  return written ? 0 : 1;
}
