#pragma once

#include <QObject>

class NoticeBar;

// The global back (Escape, the mouse's back button): closes a showing notice bar and nothing else;
// otherwise closes the topmost dialog.
class GlobalBack : public QObject {
 public:
  explicit GlobalBack(NoticeBar* bar, QObject* parent = nullptr) : QObject(parent), bar_(bar) {}
  // True when it closed something.
  bool back();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  NoticeBar* bar_;
};
