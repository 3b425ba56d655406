#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

// Keeps the system title bar of top-level windows in the system's light or dark setting on Windows
// (the frameless main window has none, but dialogs do); does nothing elsewhere.
class TitleBarThemeFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  static void apply(QWidget* window);
};
