/*
 * Tests how route names become pages and how the tabs keep their stacks of them. The fixture
 * registers pages in the shared AppPages table and builds a HomePage; tests then select a tab
 * through currentIndex, push and pop on the selected tab, and look at that tab's TabNavigator.
 * Labels stand for page contents, and a counted logic object shows when a route's binding is made
 * and released.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "home_page.h"
#include "shell_fixture.h"
#include "tab_navigator.h"

namespace {

// A page logic whose life shows when a route enters and leaves its stack.
struct DeviceInfoLogic {
  // Shared by all instances, so a test can see that the logic was destroyed with its route and not
  // merely hidden.
  static inline int alive = 0;
  std::any argument;
  explicit DeviceInfoLogic(std::any a) : argument(std::move(a)) { ++alive; }
  ~DeviceInfoLogic() { --alive; }
};

QWidget* labelled(const QString& text) {
  auto* l = new QLabel(text);
  l->setObjectName("page");
  return l;
}

// The top widget may be the label itself or a page that contains one; with neither, or with no top
// at all, the result is empty.
QString shown(TabNavigator* nav) {
  auto* top = nav->top();
  if (auto* l = qobject_cast<QLabel*>(top)) return l->text();
  if (auto* l = top ? top->findChild<QLabel*>() : nullptr) return l->text();
  return {};
}

class RoutesTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    AppPages& pages = AppPages::to();
    pages.setPage("/template", [] { return labelled("template list"); });
    // The second function is the route's binding. It reads arguments() while the route is being
    // entered, which is how the value given to push reaches the logic.
    pages.setChild("/device/info", [] { return labelled("device info"); },
                   [](BindingScope& scope) { scope.put(std::make_shared<DeviceInfoLogic>(AppPages::to().arguments())); });
    home_ = std::make_unique<HomePage>();
  }
  void TearDown() override {
    // The pages and the logics bound to their routes go before the base fixture takes down its own
    // state.
    home_.reset();
    ShellFixture::TearDown();
  }
  std::unique_ptr<HomePage> home_;
};

TEST_F(RoutesTest, ResolvesMenuRoutesChildRoutesAndUnknownNames) {
  HomeLogic logic;
  struct Case {
    const char* name;
    const char* expectRoute;
    bool notFound;
  } cases[] = {
      {"/main", "/main", false},          {"/template", "/template", false},     {"/device/info", "/device/info", false},
      {"/refresh/info", "/refresh/info", false}, {"/nothing", "/nothing", true}, {"/device/", "/device/", true},
      {"", "", true},
  };
  for (const auto& c : cases) {
    // This yields a description of the route; the widget is made by the call to page() below, and
    // the caller owns it.
    const RouteSpec r = logic.onGenerateRoute({c.name, {}});
    EXPECT_EQ(r.route, c.expectRoute) << c.name;
    std::unique_ptr<QWidget> page(r.page());
    const bool is404 = page->findChild<QLabel*>("notFound") != nullptr;
    EXPECT_EQ(is404, c.notFound) << c.name;
    // An unknown name keeps its own text as the route and differs just in the page it builds.
    // "/device/" counts as unknown although "/device/info" starts with it.
    if (is404) EXPECT_EQ(page->findChild<QLabel*>("notFound")->text(), "错误404");
  }
}

TEST_F(RoutesTest, EveryTabStartsWithItsOwnPageAndUnbuiltPagesShowTheirTitle) {
  AppPages& pages = AppPages::to();
  ASSERT_EQ(pages.menuList.size(), 6);
  const QStringList titles = {"首页", "设备", "模板", "信息", "任务", "记录"};
  for (int i = 0; i < 6; ++i) {
    TabNavigator* nav = pages.navigator(i);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->routeNames(), QStringList{pages.menuList[i].route});
    EXPECT_EQ(pages.menuList[i].title, titles[i]);
    // Tab 2 has a page registered by the fixture; the others have no builder here and fall back to
    // a label with the menu title.
    EXPECT_EQ(shown(nav), i == 2 ? QString("template list") : titles[i]);
  }
}

TEST_F(RoutesTest, PushGoesIntoTheSelectedTabsStackAndCarriesItsArgument) {
  AppPages& pages = AppPages::to();
  pages.currentIndex.set(2);  // "模板"
  EXPECT_EQ(home_->pager()->currentIndex(), 2);
  // The std::string is spelled out because std::any keeps the exact type: a bare literal would be
  // stored as const char*, and the any_cast to std::string below would throw.
  pages.push("/device/info", std::string("AA:BB"));
  TabNavigator* tpl = pages.navigator(2);
  EXPECT_EQ(tpl->routeNames(), (QStringList{"/template", "/device/info"}));
  EXPECT_EQ(shown(tpl), "device info");
  EXPECT_EQ(pages.navigator(1)->depth(), 1);  // the device tab is untouched
  ASSERT_EQ(DeviceInfoLogic::alive, 1);
  EXPECT_EQ(std::any_cast<std::string>(Registry::instance().find<DeviceInfoLogic>().argument), "AA:BB");

  pages.push("/template");  // a new list page above, with its own binding
  pages.push("/nowhere");
  EXPECT_EQ(tpl->routeNames(), (QStringList{"/template", "/device/info", "/template", "/nowhere"}));
  EXPECT_NE(tpl->top()->findChild<QLabel*>("notFound"), nullptr);

  // Three pops take the stack from four routes to one, passing "/nowhere", the second "/template"
  // and "/device/info". The fourth pop returns false, as the last route cannot leave.
  EXPECT_TRUE(pages.pop());
  EXPECT_TRUE(pages.pop());
  EXPECT_TRUE(pages.pop());
  EXPECT_EQ(DeviceInfoLogic::alive, 0);  // its logic left with the route
  EXPECT_FALSE(Registry::instance().has<DeviceInfoLogic>());
  EXPECT_FALSE(pages.pop());  // the tab's first page stays
  EXPECT_EQ(shown(tpl), "template list");
}

// A page that reads its argument with argumentAs: a wrong or missing one shows the 404 page.
TEST_F(RoutesTest, AWrongArgumentShowsTheNotFoundPage) {
  AppPages& pages = AppPages::to();
  pages.setChild("/device/search", [] { return labelled(QString::number(AppPages::to().argumentAs<int>())); });
  pages.currentIndex.set(1);
  // Both a string where an int is asked for and an empty any must lead to the 404 page. Each round
  // pops its page again, so the stack is back to the tab's first page before the next push.
  for (std::any arg : {std::any(std::string("x")), std::any()}) {
    pages.push("/device/search", arg);
    EXPECT_NE(pages.navigator(1)->top()->findChild<QLabel*>("notFound"), nullptr);
    pages.pop();
  }
  pages.push("/device/search", 7);
  EXPECT_EQ(shown(pages.navigator(1)), "7");
}

// A page closing itself from its own handler goes after the handler returned, from its own stack
// even when another tab is selected.
TEST_F(RoutesTest, PopLaterRemovesThePageFromItsOwnStackAfterTheHandler) {
  AppPages& pages = AppPages::to();
  pages.currentIndex.set(1);
  pages.push("/device/info");
  QWidget* page = pages.navigator(1)->top();
  EXPECT_EQ(TabNavigator::holding(page), pages.navigator(1));
  // Another tab is selected before the pop, so a removal that went by the selected tab would miss
  // the page; the depth of 1 for tab 4 at the end shows that it was not touched.
  pages.currentIndex.set(4);
  TabNavigator::popLater(page);
  EXPECT_EQ(pages.navigator(1)->depth(), 2);  // still there inside the handler
  // The removal waits in the event queue, so it takes effect when events are processed here.
  QCoreApplication::processEvents();
  EXPECT_EQ(pages.navigator(1)->depth(), 1);
  EXPECT_EQ(pages.navigator(4)->depth(), 1);
}

// A page of `n` buttons named b0, b1, ...
QWidget* buttons(int n) {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  for (int i = 0; i < n; ++i) {
    auto* b = new QPushButton(QStringLiteral("b%1").arg(i));
    // The object name repeats the text so that tests can find a button by name, such as "b2".
    b->setObjectName(b->text());
    l->addWidget(b);
  }
  return page;
}

TEST_F(RoutesTest, TheKeyboardGoesIntoAPushedPageAndBackToTheControlThatOpenedIt) {
  AppPages& pages = AppPages::to();
  // Replaces the fixture's builder, so the "/template" pushed below is a page with three buttons
  // instead of a label.
  pages.setPage("/template", [] { return buttons(3); });
  pages.setChild("/device/info", [] {
    auto* page = buttons(0);
    page->layout()->addWidget(new QLineEdit);
    return page;
  }, {});
  pages.currentIndex.set(2);
  home_->resize(1080, 720);
  home_->show();
  home_->activateWindow();
  // QApplication::focusWidget() needs an active window, so the checks below depend on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(home_.get()));
  pages.push("/template");
  QWidget* list = pages.navigator(2)->top();
  auto* opener = list->findChild<QPushButton*>("b2");
  opener->setFocus(Qt::TabFocusReason);

  pages.push("/device/info");
  // The line edit is the page's one control that can take the keyboard, as buttons(0) adds no
  // buttons.
  EXPECT_EQ(QApplication::focusWidget(), pages.navigator(2)->top()->findChild<QLineEdit*>());
  EXPECT_TRUE(pages.pop());
  EXPECT_EQ(QApplication::focusWidget(), opener);

  // A page whose opener is gone hands the keyboard to the first control of the page below.
  pages.push("/device/info");
  // Deleting the button also takes it out of its parent, so the pop finds no control to return to
  // and b0, the first one left, gets the focus.
  delete opener;
  EXPECT_TRUE(pages.pop());
  EXPECT_EQ(QApplication::focusWidget(), list->findChild<QWidget*>("b0"));
}

TEST_F(RoutesTest, SwitchingTabsKeepsEachStack) {
  AppPages& pages = AppPages::to();
  pages.currentIndex.set(1);
  pages.push("/device/info");
  pages.currentIndex.set(4);
  EXPECT_EQ(home_->pager()->currentIndex(), 4);
  // Coming back to tab 1 must show the same navigator with "/device/info" still on top, so a
  // switch neither pops nor rebuilds the stack.
  pages.currentIndex.set(1);
  EXPECT_EQ(home_->pager()->currentWidget(), pages.navigator(1));
  EXPECT_EQ(pages.navigator(1)->routeNames(), (QStringList{"/device", "/device/info"}));
}

}  // namespace
