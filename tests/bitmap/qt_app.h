#pragma once

#include <QApplication>

// One application object for the whole test program (offscreen platform from the test environment).
inline QApplication& testApp() {
  static int argc = 1;
  static char name[] = "bitmap_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}
