// Every control of every tab's first page, and of the shell around them, can be found and named by a
// screen reader and reached from the keyboard.
#include <QLineEdit>
#include <QTest>

#include "accessibility_check.h"
#include "entities/refresh.h"
#include "store/box_store.h"
#include "home_page.h"
#include "page_fixture.h"
#include "register_pages.h"
#include "tab_navigator.h"

namespace {

class PagesAccessibility : public PageFixture {};

TEST_F(PagesAccessibility, EveryTabAndTheShellNameTheirControls) {
  AppPages& pages = AppPages::to();
  registerPages(pages);
  HomePage home;
  home.resize(1080, 720);
  home.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
  for (int i = 0; i < pages.menuList.size(); ++i) {
    pages.currentIndex.set(i);
    QApplication::processEvents();
    EXPECT_EQ(a11y::report(&home), "") << pages.menuList[i].route.toStdString();
  }
}

TEST_F(PagesAccessibility, TabStopsOnlyOnControlsOnEveryTab) {
  AppPages& pages = AppPages::to();
  registerPages(pages);
  HomePage home;
  home.resize(1080, 720);
  home.show();
  home.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&home));
  for (int i = 0; i < pages.menuList.size(); ++i) {
    pages.currentIndex.set(i);
    QApplication::processEvents();
    QWidget* page = pages.navigator(i)->top();
    QWidget* first = page->nextInFocusChain();
    while (first != page && !(page->isAncestorOf(first) && first->isVisible() && first->isEnabled() &&
                              (first->focusPolicy() & Qt::TabFocus)))
      first = first->nextInFocusChain();
    EXPECT_EQ(a11y::tabStopsThatAreNoControl(page, first).join(' ').toStdString(), "")
        << pages.menuList[i].route.toStdString() << " from " << first->metaObject()->className();
  }
  // A child page that needs no argument: the device search, with its scan running.
  pages.currentIndex.set(1);
  QApplication::processEvents();
  QWidget* list = pages.navigator(1)->top();
  QWidget* opener = list->findChild<QLineEdit*>();  // the list's search field has the keyboard
  ASSERT_NE(opener, nullptr);
  opener->setFocus(Qt::TabFocusReason);
  pages.push("/device/search");
  QApplication::processEvents();
  QWidget* search = pages.navigator(1)->top();
  ASSERT_TRUE(search->isAncestorOf(QApplication::focusWidget())) << "the pushed page got no focus";
  EXPECT_EQ(a11y::tabStopsThatAreNoControl(search, QApplication::focusWidget()).join(' ').toStdString(), "");
}

TEST_F(PagesAccessibility, ShiftTabWalksBackTheWayTabCame) {
  // One stored task, so that the select-all box is there to take the focus.
  BoxStore::refreshBox().put("t1", Value(std::make_shared<Refresh>("t1", "会议", 100, DeviceType::RA_074,
                                                                   QList<RefreshContentPtr>{})->toJson()));
  AppPages& pages = AppPages::to();
  registerPages(pages);
  HomePage home;
  home.resize(1080, 720);
  home.show();
  home.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&home));
  pages.currentIndex.set(4);  // 任务: a table whose header has its own actions
  QApplication::processEvents();
  QWidget* page = pages.navigator(4)->top();
  auto* box = page->findChild<QWidget*>("selectAll");
  auto* create = page->findChild<QWidget*>("createButton");
  ASSERT_TRUE(box && create);
  ASSERT_TRUE(box->isEnabled());
  box->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), box);
  QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), create);
  QTest::keyClick(create, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), box);
}

}  // namespace
