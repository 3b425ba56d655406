#include "app_pages.h"

#include <QLabel>
#include <QVBoxLayout>

#include "home_page.h"
#include "shell_style.h"
#include "tab_navigator.h"

namespace {

MenuEntry entry(const char* title, const char* route, char16_t icon, QList<RouteSpec> children = {}) {
  MenuEntry e;
  e.title = QString::fromUtf8(title);
  e.route = QString::fromUtf8(route);
  e.icon = icon;
  e.selectedIcon = icon;
  e.children = std::move(children);
  return e;
}

RouteSpec child(const char* route) { return RouteSpec{QString::fromUtf8(route), {}, {}}; }

}  // namespace

AppPages::AppPages() {
  menuList = {
      entry("首页", "/main", icons::home),
      entry("设备", "/device", icons::devices, {child("/device/search"), child("/device/info")}),
      entry("模板", "/template", icons::colorLens, {child("/template/edit")}),
      entry("信息", "/record", icons::message),
      entry("任务", "/refresh", icons::task, {child("/refresh/info")}),
      entry("记录", "/refreshLogs", icons::recordVoiceOver),
  };
  navigators_.resize(menuList.size(), nullptr);
}

void AppPages::setPage(const QString& route, PageBuilder page, Binding binding) {
  for (auto& e : menuList)
    if (e.route == route) {
      e.page = std::move(page);
      e.binding = std::move(binding);
      return;
    }
}

void AppPages::setChild(const QString& route, PageBuilder page, Binding binding) {
  for (auto& e : menuList)
    for (auto& c : e.children)
      if (c.route == route) {
        c.page = std::move(page);
        c.binding = std::move(binding);
        return;
      }
  // A child the table does not name yet belongs to the entry whose route prefixes it.
  for (auto& e : menuList)
    if (route.startsWith(e.route + "/")) {
      e.children.append(RouteSpec{route, std::move(page), std::move(binding)});
      return;
    }
}

void AppPages::push(const QString& name, std::any arguments) {
  TabNavigator* nav = navigator(currentIndex());
  if (!nav) return;
  HomeLogic logic;
  nav->push(logic.onGenerateRoute(RouteSettings{name, std::move(arguments)}));
}

bool AppPages::pop() {
  TabNavigator* nav = navigator(currentIndex());
  return nav && nav->pop();
}

void AppPages::setNavigator(int tab, TabNavigator* navigator) {
  if (tab >= 0 && tab < navigators_.size()) navigators_[tab] = navigator;
}

TabNavigator* AppPages::navigator(int tab) const {
  return tab >= 0 && tab < navigators_.size() ? navigators_[tab] : nullptr;
}

QList<RouteSpec> AppPages::routes() {
  return {RouteSpec{QStringLiteral("/"), [] { return static_cast<QWidget*>(new HomePage); },
                    [](BindingScope& scope) { scope.lazyPut<HomeLogic>([] { return std::make_shared<HomeLogic>(); }); }}};
}

AppPages& AppPages::to() { return Registry::instance().find<AppPages>(); }

QWidget* AppPages::placeholder(const QString& title) {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  auto* label = new QLabel(title);
  label->setObjectName("placeholderTitle");
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet("font-size: 22px; color: #777;");
  l->addWidget(label);
  return w;
}

RouteSpec HomeLogic::onGenerateRoute(const RouteSettings& settings) {
  AppPages& pages = AppPages::to();
  pages.setArguments(settings.arguments);
  for (const auto& e : pages.menuList)
    if (e.route == settings.name) {
      PageBuilder page = e.page ? e.page : PageBuilder([title = e.title] { return AppPages::placeholder(title); });
      return RouteSpec{e.route, page, e.binding};
    }
  for (const auto& e : pages.menuList)
    for (const auto& c : e.children)
      if (c.route == settings.name) {
        PageBuilder page = c.page ? c.page : PageBuilder([title = e.title] { return AppPages::placeholder(title); });
        return RouteSpec{c.route, page, c.binding};
      }
  return RouteSpec{settings.name, &HomeLogic::notFoundPage, {}};
}

QWidget* HomeLogic::notFoundPage() {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  auto* label = new QLabel(QStringLiteral("错误404"));
  label->setObjectName("notFound");
  label->setAlignment(Qt::AlignCenter);
  QFont f = label->font();
  f.setPixelSize(57);  // the large display style
  label->setFont(f);
  l->addWidget(label);
  return w;
}
