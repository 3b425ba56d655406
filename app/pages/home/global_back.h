#pragma once

#include <QObject>

class NoticeBar;

// The global back (Escape, the mouse's back button): closes a showing notice bar and nothing else;
// otherwise closes the topmost dialog.
class GlobalBack : public QObject {
 public:
  explicit GlobalBack(NoticeBar* bar, QObject* parent = nullptr) : QObject(parent), bar_(bar) {}
  ~GlobalBack() override;
  // True when it closed something.
  bool back();

  // The one the shell installed, for controls that close their dialog through it (so a showing notice
  // bar goes first); null before the shell is up.
  static void install(GlobalBack* back);
  static GlobalBack* installed();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  NoticeBar* bar_;
};
