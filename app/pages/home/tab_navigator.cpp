#include "tab_navigator.h"

#include <QPointer>
#include <QTimer>

#include "utils/log.h"

TabNavigator::TabNavigator(int id, QWidget* parent) : QStackedWidget(parent), id_(id) {}

TabNavigator::~TabNavigator() {
  // Pages go before the logic they read.
  while (!entries_.empty()) {
    delete entries_.back().page;
    entries_.pop_back();
  }
}

void TabNavigator::push(const RouteSpec& route) {
  Entry e;
  e.route = route.route;
  e.scope = std::make_unique<BindingScope>();
  try {
    if (route.binding) route.binding(*e.scope);
    e.page = route.page ? route.page() : nullptr;
  } catch (const std::exception& ex) {
    log::error("open page " + route.route + " failed: ", ex);
    delete e.page;
    e.page = nullptr;
  }
  if (!e.page) e.page = HomeLogic::notFoundPage();
  addWidget(e.page);
  setCurrentWidget(e.page);
  entries_.push_back(std::move(e));
}

bool TabNavigator::pop() {
  if (entries_.size() <= 1) return false;
  Entry& e = entries_.back();
  removeWidget(e.page);
  delete e.page;
  entries_.pop_back();
  setCurrentWidget(entries_.back().page);
  return true;
}

QStringList TabNavigator::routeNames() const {
  QStringList out;
  for (const auto& e : entries_) out << e.route;
  return out;
}

QWidget* TabNavigator::top() const { return entries_.empty() ? nullptr : entries_.back().page; }

TabNavigator* TabNavigator::holding(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* nav = dynamic_cast<TabNavigator*>(w->parentWidget())) return nav;
  return nullptr;
}

void TabNavigator::popLater(QWidget* page) {
  TabNavigator* nav = holding(page);
  if (!nav) return;
  QPointer<QWidget> p = page;
  QTimer::singleShot(0, nav, [nav, p] {
    if (p && nav->top() == p) nav->pop();
  });
}
