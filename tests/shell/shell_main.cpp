#include <gtest/gtest.h>

#include <QApplication>

// Widgets (the start-up sequence makes the main window) and event-loop waits need an application
// object; no display is used.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
