#include "tab_navigator.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "utils/log.h"

namespace {

bool takesTab(const QWidget* w) { return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); }

// The first control of `page` that Tab would reach.
QWidget* firstTabStop(QWidget* page) {
  for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
    if (page->isAncestorOf(w) && takesTab(w)) return w;
  return nullptr;
}

bool holdsFocus(const QWidget* page) {
  const QWidget* f = QApplication::focusWidget();
  return page && f && (f == page || page->isAncestorOf(f));
}

}  // namespace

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
  // The keyboard follows the operator into the new page when it was in the page below (or nowhere),
  // instead of falling to whatever comes next in the window once that page hides.
  const bool follow = holdsFocus(top()) || !QApplication::focusWidget();
  if (follow) e.focusBelow = QApplication::focusWidget();
  addWidget(e.page);
  setCurrentWidget(e.page);
  QWidget* page = e.page;
  entries_.push_back(std::move(e));
  if (follow && page->isVisible())
    if (QWidget* w = firstTabStop(page)) w->setFocus(Qt::OtherFocusReason);
}

bool TabNavigator::pop() {
  if (entries_.size() <= 1) return false;
  Entry& e = entries_.back();
  const bool follow = holdsFocus(e.page) || !QApplication::focusWidget();
  const QPointer<QWidget> back = e.focusBelow;
  removeWidget(e.page);
  delete e.page;
  entries_.pop_back();
  QWidget* below = entries_.back().page;
  setCurrentWidget(below);
  // Back where it came from: the control that opened the page, or the page's first one.
  if (follow && below->isVisible()) {
    QWidget* w = back && below->isAncestorOf(back) && takesTab(back) ? back.data() : firstTabStop(below);
    if (w) w->setFocus(Qt::OtherFocusReason);
  }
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
