#pragma once

#include <QWidget>

class HomePage;
class OverlayWidget;
class NoticeBar;

// The frameless top-level window: the home page with the loading overlay and the notice bar over it.
// A close request hides it to the tray; without a tray it ends the program.
class MainWindow : public QWidget {
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The root page, once the root application starts (the window may show before it).
  void setHome(HomePage* home);
  HomePage* home() const { return home_; }
  OverlayWidget* overlay() const { return overlay_; }
  NoticeBar* noticeBar() const { return notice_; }

  // The page's prevent-close setting: on, a close request hides the window.
  void setPreventClose(bool on) { preventClose_ = on; }
  bool preventClose() const { return preventClose_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  HomePage* home_ = nullptr;
  OverlayWidget* overlay_;
  NoticeBar* notice_;
  QWidget* scrim_;  // dims the window while a dialog of the root navigator is open
  bool preventClose_ = false;
};
