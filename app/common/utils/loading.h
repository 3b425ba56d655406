#pragma once

#include <QRgb>
#include <QString>
#include <memory>

// The look of every loading overlay of the run, fixed once at start-up.
struct LoadingStyle {
  qint64 displayTimeMs = 2000;  // success, error, info messages and toasts
  int indicatorSize = 35;       // spinning ring, logical pixels
  double indicatorLineWidth = 2;
  QRgb textColor = 0xFFFFFFFF;
  QRgb indicatorColor = 0xFFFFFFFF;
  QRgb backgroundColor = qRgba(0, 0, 0, 178);  // message box, black at 70 %
  double radius = 10;
  QRgb maskColor = qRgba(0, 0, 0, 153);  // whole window, black at 60 %
  bool dismissOnTap = true;      // a tap on the mask closes the overlay; the page gets no input
  bool userInteractions = true;  // where tap-dismissal is off (toasts) input reaches the page
};

// The one app-wide overlay. The shell's overlay widget implements it; tests use RecordingLoading.
// Showing anything replaces what is showing.
class LoadingOverlay {
 public:
  virtual ~LoadingOverlay() = default;
  virtual void applyStyle(const LoadingStyle& style) = 0;
  // Busy ring with a status text and the mask; stays until dismissed or replaced.
  virtual void show(const QString& status) = 0;
  // Messages with a tick, a cross, an info icon; each closes itself after the display time.
  virtual void showSuccess(const QString& text) = 0;
  virtual void showError(const QString& text) = 0;
  virtual void showInfo(const QString& text) = 0;
  // Bottom of the window, clear mask, no tap-dismissal, input passes through; closes itself.
  virtual void toast(const QString& text) = 0;
  // Sets user interaction on again and closes whatever shows; nothing showing: nothing happens.
  virtual void dismiss() = 0;
  // Closes the busy ring only: a success, error or info message or a toast stays for its time.
  virtual void dismissBusy() = 0;
};

// The facade every page and service calls. Without an installed overlay the calls do nothing.
class Loading {
 public:
  // Fixes the style for the whole run (start-up step); an overlay installed later gets it too.
  static void init();
  static void install(std::shared_ptr<LoadingOverlay> overlay);
  static LoadingOverlay* overlay();
  static const LoadingStyle& style();

  static void show(const QString& status);
  static void showSuccess(const QString& text);
  static void showError(const QString& text);
  static void showInfo(const QString& text);
  static void toast(const QString& text);
  static void dismiss();
  // The end of every flow: the busy ring goes, the flow's result message stays for its display time.
  static void dismissBusy();
};
