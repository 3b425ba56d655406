#pragma once

// The editor's modal waiting dialog ("正在应用更改" while done renders the picture): it covers the
// page it is shown over with a dim barrier that does not close it, fades in and out over 150 ms, and
// one shared instance tells the editors' pop guard whether any dialog is showing.
//
// Each dialog removes itself when its own fade-out has finished, so hiding one while another shows
// never leaves a barrier behind; a dialog whose page is destroyed leaves the list with it.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "pictavo/model/configs.h"
#include "pictavo/page/tween.h"
#include "reactive/signal.h"

namespace pictavo {

class LoadingOverlayWidget;

class LoadingDialog {
 public:
  using Handle = quint64;

  static LoadingDialog& instance();

  // Shows a new dialog over `context` (the page it covers) and notifies listeners.
  Handle show(QWidget* context, const PictavoConfigs& configs, const QString& message);
  // Starts closing the newest dialog, then notifies listeners.
  void hide();
  // Starts closing the dialog `handle` (nothing when it is gone), then notifies listeners.
  void hide(Handle handle);

  bool hasActiveOverlay() const { return !entries_.empty(); }
  // True when no dialog shows; otherwise the newest one's flag (never dismissible here).
  bool isDismissible() const { return entries_.empty() || entries_.back().dismissible; }
  int count() const { return int(entries_.size()); }
  // The dialog's widget while it is listed (tests look at it).
  QWidget* widget(Handle handle) const;

  // Fires on show and hide (not on a removal after a fade).
  Signal<> changed;

  static constexpr qint64 kFadeMs = 150;

 private:
  struct Entry {
    Handle handle;
    QPointer<LoadingOverlayWidget> widget;
    bool dismissible = false;
  };
  void startClosing(Entry& entry);
  void remove(Handle handle);

  std::vector<Entry> entries_;
  Handle next_ = 0;
};

// The dialog itself: barrier, card, ring and message, all drawn at the fade's opacity.
class LoadingOverlayWidget : public QWidget {
 public:
  LoadingOverlayWidget(QWidget* context, const PictavoConfigs& configs, const QString& message);
  void fadeIn();
  void fadeOut(std::function<void()> finished);
  double opacity() const { return opacity_; }
  const QString& message() const { return message_; }
  // The card's rectangle (the dialog proper) in the overlay's coordinates.
  QRectF cardRect() const;
  // Before it goes: the keyboard focus back to the widget that had it when the dialog showed.
  void returnFocus();

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  QString message_;
  QPointer<QWidget> previousFocus_;
  QRgb textColor_;
  Tween fade_;
  double opacity_ = 0;
  class QTimer* spin_;
  int angle16_ = 0;
};

}  // namespace pictavo
