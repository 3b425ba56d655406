#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "global.h"
#include "utils/log.h"

namespace {

constexpr int kExitStartFailed = 1;

// A failed start shows its error and ends the process instead of leaving an empty window.
void startFailed(const QString& error) {
  log::error(QStringLiteral("start-up failed: ") + error);
  std::fprintf(stderr, "norvane: start-up failed: %s\n", error.toUtf8().constData());
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
    QMessageBox::critical(nullptr, QStringLiteral("启动失败"), QStringLiteral("程序无法启动：") + error);
  QCoreApplication::exit(kExitStartFailed);
}

QCoro::Task<> start() {
  QString error;
  try {
    co_await Global::init();
    // Shell: start the root application (route "/", the home shell) here, and once its first frame
    // is shown schedule the silent update check 6 s later.
    co_return;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = QStringLiteral("unknown error");
  }
  startFailed(error);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int norvane_app_main(int argc, const char* const* argv) {
  static int qtArgc = 1;
  static char programName[] = "norvane";
  static char* qtArgv[] = {programName, nullptr};
  QApplication app(qtArgc, qtArgv);
  for (int i = 0; i < argc; ++i) Global::arguments << QString::fromUtf8(argv[i]);
  QTimer::singleShot(0, &app, [] { start(); });
  return app.exec();
}
