#pragma once

#include <QList>
#include <QString>
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "reactive/observable.h"
#include "reactive/registry.h"

class QWidget;
class TabNavigator;

// The logic objects a route puts into the registry while it is on a stack; they are removed when the
// route leaves it.
class BindingScope {
 public:
  BindingScope() = default;
  BindingScope(const BindingScope&) = delete;
  BindingScope& operator=(const BindingScope&) = delete;
  ~BindingScope() {
    for (auto it = removers_.rbegin(); it != removers_.rend(); ++it) (*it)();
  }

  template <typename T>
  T& put(std::shared_ptr<T> logic) {
    T& ref = Registry::instance().put<T>(logic);
    std::weak_ptr<T> mine = logic;
    // Leave alone a newer instance that another route put meanwhile.
    removers_.push_back([mine] {
      auto& r = Registry::instance();
      auto current = r.tryFind<T>();
      auto own = mine.lock();
      if (current && own && current == own.get()) r.remove<T>();
    });
    return ref;
  }
  // Puts one unless the registry already holds one (the logic lives as long as the registry's).
  template <typename T>
  T& lazyPut(std::function<std::shared_ptr<T>()> make) {
    if (T* t = Registry::instance().tryFind<T>()) return *t;
    return put<T>(make());
  }

 private:
  std::vector<std::function<void()>> removers_;
};

using Binding = std::function<void(BindingScope&)>;
// Makes the page widget; it runs after the binding, so the page finds its logic in the registry.
using PageBuilder = std::function<QWidget*()>;

struct RouteSpec {
  QString route;
  PageBuilder page;
  Binding binding;
};

struct MenuEntry {
  QString title;
  QString route;
  char16_t icon;          // Material Icons code point
  char16_t selectedIcon;  // drawn filled
  PageBuilder page;
  Binding binding;
  QList<RouteSpec> children;
};

// What a push carries: the route's name and one argument object for the page's logic.
struct RouteSettings {
  QString name;
  std::any arguments;
};

// The route tables of the shell: six menu entries with their child routes, and the selected tab,
// whose index is also the id of that tab's page stack.
class AppPages {
 public:
  AppPages();

  // 0 at start ("首页"); not stored.
  Observable<int> currentIndex{0};
  QList<MenuEntry> menuList;

  // For page authors: give a menu entry (by its route) its page and binding, or a child route.
  // Entries without a page show an empty body with their title.
  void setPage(const QString& route, PageBuilder page, Binding binding = {});
  void setChild(const QString& route, PageBuilder page, Binding binding = {});

  // Pushes `name` onto the stack of the selected tab (a name nobody knows shows "错误404").
  void push(const QString& name, std::any arguments = {});
  // Removes the top page of the selected tab's stack; false when only its first page is left.
  bool pop();
  // The arguments of the last route resolved, which the page logic reads as it starts.
  const std::any& arguments() const { return arguments_; }
  void setArguments(std::any a) { arguments_ = std::move(a); }
  // The argument as the page expects it. A missing one or one of another type throws, which the
  // navigator turns into the 404 page.
  template <typename T>
  const T& argumentAs() const {
    if (const T* v = std::any_cast<T>(&arguments_)) return *v;
    throw std::invalid_argument("route argument of the wrong type");
  }

  // The tab stacks, made by the shell's pager; null until then.
  void setNavigator(int tab, TabNavigator* navigator);
  TabNavigator* navigator(int tab) const;

  // The root route list: one route "/" showing the home shell.
  static QList<RouteSpec> routes();
  static AppPages& to();

  // The page of an entry that has none yet: its title, centred.
  static QWidget* placeholder(const QString& title);

 private:
  std::any arguments_;
  QList<TabNavigator*> navigators_;
};

// The logic of the home shell; resolves names pushed into a tab's stack.
class HomeLogic {
 public:
  RouteSpec onGenerateRoute(const RouteSettings& settings);
  // The page shown for a name that matches nothing.
  static QWidget* notFoundPage();
};
