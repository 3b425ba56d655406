/*
 * Lays out the title bar above a row of sidebar and pager, and gives each menu entry its own
 * navigator. AppPages holds the selected index and the navigators; the pager follows that index
 * through a subscription, so a tab is changed by setting the index there.
 */
#include "home_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app_pages.h"
#include "sidebar.h"
#include "tab_navigator.h"
#include "title_bar.h"

HomePage::HomePage(QWidget* parent) : QWidget(parent) {
  setObjectName("homePage");
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  titleBar_ = new TitleBar;
  l->addWidget(titleBar_);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  sidebar_ = new Sidebar;
  pager_ = new QStackedWidget;
  pager_->setObjectName("pager");
  body->addWidget(sidebar_);
  body->addWidget(pager_, 1);
  l->addLayout(body, 1);

  // One stack per menu entry, starting with the entry's page; the user cannot swipe between them.
  AppPages& pages = AppPages::to();
  HomeLogic logic;
  for (int i = 0; i < pages.menuList.size(); ++i) {
    auto* nav = new TabNavigator(i);
    nav->setObjectName(QStringLiteral("tab%1").arg(i));
    pager_->addWidget(nav);
    pages.setNavigator(i, nav);
    nav->push(logic.onGenerateRoute(RouteSettings{pages.menuList[i].route, {}}));
  }
  pager_->setCurrentIndex(pages.currentIndex());
  indexSub_ = pages.currentIndex.listen([this] { pager_->setCurrentIndex(AppPages::to().currentIndex()); });
}

// Clears an entry just when it still points at this page's navigator, so one registered since by
// another home page stays. The navigators are still alive here, because child widgets are deleted
// after this body.
HomePage::~HomePage() {
  AppPages& pages = AppPages::to();
  for (int i = 0; i < pages.menuList.size(); ++i)
    if (pages.navigator(i) == navigator(i)) pages.setNavigator(i, nullptr);
}

void HomePage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The keyboard starts on the chosen tab of the rail, not on the title bar's first window button.
  if (shownOnce_) return;
  shownOnce_ = true;
  const int index = AppPages::to().currentIndex();
  if (index >= 0 && index < sidebar_->destinations().size())
    sidebar_->destinations()[index]->setFocus(Qt::OtherFocusReason);
}

// The cast holds because the constructor adds nothing but TabNavigators to the pager; an index out
// of range gives null.
TabNavigator* HomePage::navigator(int tab) const { return static_cast<TabNavigator*>(pager_->widget(tab)); }
