// Stands in for data/app.so: records how the runner started it and answers show requests the way
// the real application does, then ends by itself.
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdlib>

#include "desktop/instance_channel.h"
#include "win/win_layer.h"

namespace {

void record(const QByteArray& line) {
  QFile f(QString::fromLocal8Bit(qgetenv("NORVANE_FAKE_OUT")));
  if (f.open(QIODevice::Append)) f.write(line + "\n");
}

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok ? v : fallback;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int norvane_app_main(int argc, const char* const* argv) {
  // QCoreApplication keeps using these, so they must outlive it; the runner's own arguments are
  // recorded but not given to Qt.
  static int qtArgc = 1;
  static char name[] = "fake";
  static char* qtArgv[] = {name, nullptr};
  QCoreApplication app(qtArgc, qtArgv);
  record("start " + QByteArray::number(argc));
  // Hex keeps an argument on one line whatever bytes it holds; an empty one leaves "arg " with
  // nothing after it.
  for (int i = 0; i < argc; ++i) record("arg " + QByteArray(argv[i]).toHex());

  InstanceServer server(QString::fromStdString(nvwin::instanceSocketName(nvwin::instanceKey())));
  if (!server.listen()) record("listen failed");
  // Unset gives -1, which no count of requests equals, so shows do not end the program.
  const int quitAfterShows = envInt("NORVANE_FAKE_QUIT_AFTER_SHOWS", -1);
  server.setShowHandler([&] {
    record("show");
    if (server.requestsReceived() == quitAfterShows) QTimer::singleShot(200, &app, [] { QCoreApplication::exit(0); });
  });
  // With no run time set this fires as soon as the loop runs, so a plain start ends at once.
  QTimer::singleShot(envInt("NORVANE_FAKE_RUN_MS", 0), &app, [] { QCoreApplication::exit(0); });
  const int rc = app.exec();
  // A non-zero code from the loop wins over the configured one.
  return rc == 0 ? envInt("NORVANE_FAKE_EXIT", 0) : rc;
}
