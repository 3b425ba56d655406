#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "global.h"
#include "shell_setup.h"
#include "utils/image_util.h"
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
    // The root application: route "/", the home shell; its first frame starts the 6 s update timer.
    Shell::runApp();
    co_return;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = QStringLiteral("unknown error");
  }
  startFailed(error);
}

// Qt ends the process on a fatal error, for one when no window can be made (no display): end it with
// the code of a failed start instead of an abort.
QtMessageHandler previousHandler = nullptr;
void fatalEndsWithOne(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler) previousHandler(type, context, message);
  if (type == QtFatalMsg) std::_Exit(kExitStartFailed);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int norvane_app_main(int argc, const char* const* argv) {
  static int qtArgc = 1;
  static char programName[] = "norvane";
  static char* qtArgv[] = {programName, nullptr};
  previousHandler = qInstallMessageHandler(fatalEndsWithOne);
  ImageUtil::limitDecodedPictures();
  // The window follows the screen's DPI exactly (125 % is 1.25, not rounded to 1).
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(qtArgc, qtArgv);
  for (int i = 0; i < argc; ++i) Global::arguments << QString::fromUtf8(argv[i]);
  QTimer::singleShot(0, &app, [] { start(); });
  return app.exec();
}
