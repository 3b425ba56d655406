// Runs one refresh batch of the real services against simulated devices in virtual time and prints what
// happened: status changes, notices, and per entry its end state and whether the rebuilt bitmap matches.
#include <QCommandLineParser>
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

#include "entities/ble_device.h"
#include "entities/info.h"
#include "services/ble_central_factory.h"
#include "services/template_service.h"
#include "sim_run.h"
#include "utils/bounded_file.h"
#include "utils/image_util.h"
#include "value/value.h"
#include "value_json.h"

namespace {

void out(const QString& line) {
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
}

// Ends the process on the spot, so callers need no return value for the failing branch.
[[noreturn]] void fail(const QString& message) {
  std::fprintf(stderr, "sim_refresh: %s\n", message.toUtf8().constData());
  std::exit(2);
}

// A batch still running after this much virtual time is stopped and reported as unfinished.
constexpr qint64 kVirtualCapMs = 3LL * 3600 * 1000;

// card_bin's limit for templates, here for records too.
constexpr qint64 kMaxMapFile = 16 << 20;

QByteArray readFile(const QString& path, qint64 limit) {
  const BoundedRead file = readBoundedFile(path, limit);
  if (file.failure == BoundedRead::Failure::tooLarge) fail(QStringLiteral("%1: file too large").arg(path));
  if (!file.ok()) fail(QStringLiteral("cannot read %1: %2").arg(path, file.error));
  return file.bytes;
}

// Malformed JSON throws out of valueFromJson() and is reported by main(); a well-formed list or
// number ends here.
ValueMap readMap(const QString& path) {
  const Value v = valueFromJson(readFile(path, kMaxMapFile));
  if (!v.isMap()) fail(QStringLiteral("%1 is not a JSON object").arg(path));
  return v.toMap();
}

// There is no default case, so a compiler can warn about a new enumerator; none leaves the switch
// for the last return.
const char* matchText(SimRun::BitmapMatch m) {
  switch (m) {
    case SimRun::BitmapMatch::same: return "same";
    case SimRun::BitmapMatch::differs: return "differs";
    case SimRun::BitmapMatch::none: break;
  }
  return "none";
}

int runBatch(const QCommandLineParser& args) {
  QString error;
  const QList<SimDeviceSpec> devices =
      SimDeviceSpec::listFromJson(readFile(args.value("devices"), kMaxSimDevicesFileBytes), &error);
  // Comes before the test for an empty list, so that a parse error is not reported as a lack of
  // devices.
  if (!error.isEmpty()) fail(error);
  if (devices.isEmpty()) fail(QStringLiteral("no devices"));
  const QString sideText = args.value("side");
  if (sideText != "a" && sideText != "b" && sideText != "ab") fail(QStringLiteral("--side must be a, b or ab"));

  // Declared before run, so the folder is removed only after SimRun, which is given its path, has
  // been destroyed.
  QTemporaryDir db;
  if (!db.isValid()) fail(QStringLiteral("no temporary folder"));
  SimRun run(devices, db.path());

  TemplatePtr templ;
  // --template wins when both options are given.
  if (args.isSet("template")) {
    templ = Template::fromJson(readMap(args.value("template")));
  } else if (args.isSet("builtin")) {
    // The built-ins are reached through const pointers, so the match is copied; templ stays null
    // when no id matches.
    for (const TemplateConstPtr& t : run.templates().systemTemplates)
      if (t->id == args.value("builtin")) templ = t->copy();
    if (!templ) fail(QStringLiteral("no built-in template %1").arg(args.value("builtin")));
  } else {
    fail(QStringLiteral("give --template or --builtin"));
  }
  std::shared_ptr<Info> record;
  // Stays null without --record, and entries() is then passed a null pointer.
  if (args.isSet("record")) record = Info::fromJson(readMap(args.value("record")));

  // The entries are kept because their logs are read after the run for the closing lines.
  const QList<RefreshContentPtr> entries = run.entries(*templ, record.get());
  run.start(entries, Side::fromName(sideText));
  // When this is false the report is still printed, and the status at the end becomes 1.
  const bool settled = run.run({}, kVirtualCapMs);

  // Status changes and notices in the order they happened.
  const auto& changes = run.changes();
  const auto& notices = run.notices();
  qsizetype c = 0, n = 0;
  // Merges the two lists by seq and relies on each being in that order already. With changes 1 and
  // 4 and notices 2 and 3 the output runs 1, 2, 3, 4. seq decides rather than t, since several
  // events can share one virtual time. Once one list is used up, the rest of the other follows.
  while (c < changes.size() || n < notices.size()) {
    if (n >= notices.size() || (c < changes.size() && changes[c].seq < notices[n].seq)) {
      const auto& x = changes[c++];
      out(QStringLiteral("%1 %2 %3").arg(x.t).arg(x.deviceId, x.status.name()));
    } else {
      const auto& x = notices[n++];
      // The two-argument arg() fills both places in one pass, so a title that itself contains %3
      // is left as it is.
      out(QStringLiteral("%1 notice %2 %3").arg(x.t).arg(x.notice.title, x.notice.message));
    }
  }
  for (const RefreshContentPtr& e : entries) {
    const RefreshLogPtr log = e->refreshLog();
    const QString id = e->bleDevice->value().deviceId();
    // Without a log there is no status or retry count to read, so fixed words take their places.
    if (!log) {
      out(id + QStringLiteral(" final none retries 0 bitmap none"));
      continue;
    }
    out(QStringLiteral("%1 final %2 retries %3 bitmap %4")
            .arg(id, log->value().status.name())
            .arg(log->value().retryCount)
            .arg(QLatin1String(matchText(run.bitmapOf(*e)))));
  }
  if (!settled) {
    // What is printed above is where the batch stood, not how it ended.
    std::fprintf(stderr, "sim_refresh: stopped after %lld virtual hours with the batch still running\n",
                 static_cast<long long>(kVirtualCapMs / 3600000));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ImageUtil::limitDecodedPictures();
  // Must precede QApplication, whose constructor picks the platform plugin; a value already set is
  // kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser args;
  args.setApplicationDescription(QStringLiteral("One refresh batch against simulated devices, in virtual time."));
  args.addHelpOption();
  args.addOption({"devices", "Simulated devices (JSON list); all are bound and form the entries.", "FILE"});
  args.addOption({"template", "Template in its map form (JSON).", "FILE"});
  args.addOption({"builtin", "Id of a built-in template.", "ID"});
  args.addOption({"record", "Attendee record in its map form (JSON).", "FILE"});
  args.addOption({"side", "Face: a, b or ab.", "SIDE", "a"});
  args.process(app);
  if (!args.isSet("devices")) fail(QStringLiteral("--devices is required"));
  // Exceptions from the JSON reader or the batch end with 2, as fail() does elsewhere; a 1 from
  // runBatch() means the time cap was reached.
  try {
    return runBatch(args);
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
  }
}
