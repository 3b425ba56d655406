#pragma once

#include <QPointer>
#include <QWidget>

#include "time/scheduler.h"
#include "utils/notices.h"

class QLabel;
class QDialog;

// Short notices as a bar over the window that closes by itself, and message dialogs on the root
// window. The global back closes a showing bar before any dialog.
class NoticeBar : public QWidget, public NoticePresenter {
 public:
  explicit NoticeBar(QWidget* window, Scheduler& scheduler = Scheduler::instance());

  void notice(const Notice& n) override;
  void message(const MessageDialog& d) override;

  bool isShowing() const { return isVisible(); }
  void closeBar();
  QString title() const;
  QString text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void place();

  QWidget* window_;
  Timer timer_;
  Notice current_;
  QLabel* icon_;
  QLabel* title_;
  QLabel* text_;
  QColor background_;
};
