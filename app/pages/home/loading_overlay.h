#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "time/scheduler.h"
#include "utils/loading.h"

// The app-wide loading overlay over the whole main window: busy ring with status, success, error and
// info messages, and toasts. Showing anything replaces what shows.
class OverlayWidget : public QWidget, public LoadingOverlay {
 public:
  enum class Mode { none, busy, success, error, info, toast };

  explicit OverlayWidget(QWidget* window, Scheduler& scheduler = Scheduler::instance());

  void applyStyle(const LoadingStyle& style) override;
  void show(const QString& status) override;
  void showSuccess(const QString& text) override;
  void showError(const QString& text) override;
  void showInfo(const QString& text) override;
  void toast(const QString& text) override;
  void dismiss() override;
  void dismissBusy() override;

  Mode mode() const { return mode_; }
  QString text() const { return text_; }
  // The message box, in this widget's coordinates (empty when nothing shows).
  QRect boxRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void present(Mode mode, const QString& text);
  void close();
  QSize contentSize() const;

  QWidget* window_;  // the main window; dialogs above it host the overlay while they are open
  LoadingStyle style_;
  Timer displayTimer_;
  QTimer spin_;  // drawing only; the timings above go through the scheduler
  int angle_ = 0;
  Mode mode_ = Mode::none;
  QString text_;
  bool interactions_ = true;
  QPointer<QWidget> focusBefore_;  // gets the focus back when the mask goes
};
