#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "global.h"

namespace {

QCoro::Task<> start() {
  try {
    co_await Global::init();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "norvane: start-up failed: %s\n", e.what());
    QCoreApplication::exit(1);
  }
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
