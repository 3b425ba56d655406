#pragma once

#include <QStackedWidget>
#include <QWidget>

#include "reactive/signal.h"

class Sidebar;
class TitleBar;
class TabNavigator;

// The only root page: title bar, navigation rail, and the pager holding one page stack per tab.
class HomePage : public QWidget {
 public:
  explicit HomePage(QWidget* parent = nullptr);
  ~HomePage() override;

  TitleBar* titleBar() const { return titleBar_; }
  Sidebar* sidebar() const { return sidebar_; }
  QStackedWidget* pager() const { return pager_; }
  TabNavigator* navigator(int tab) const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool shownOnce_ = false;
  TitleBar* titleBar_;
  Sidebar* sidebar_;
  QStackedWidget* pager_;
  Subscription indexSub_;
};
