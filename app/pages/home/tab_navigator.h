#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QStringList>
#include <memory>
#include <vector>

#include "app_pages.h"

// One tab's page stack: the top page shows; the pages below keep their state.
class TabNavigator : public QStackedWidget {
 public:
  explicit TabNavigator(int id, QWidget* parent = nullptr);
  ~TabNavigator() override;

  int id() const { return id_; }
  // Enters the route's binding, then builds and shows its page.
  void push(const RouteSpec& route);
  // Removes the top page and its logic objects; false when only one page is left.
  bool pop();
  int depth() const { return int(entries_.size()); }
  QStringList routeNames() const;
  QWidget* top() const;

  // The navigator whose stack holds `w` (a page of it or a widget inside one); null when none.
  static TabNavigator* holding(const QWidget* w);
  // Removes `page` from the stack that holds it on the next turn, if it is still that stack's top
  // then: a page may close itself from inside its own handlers.
  static void popLater(QWidget* page);

 private:
  struct Entry {
    QString route;
    std::unique_ptr<BindingScope> scope;
    QWidget* page = nullptr;
    // What had the keyboard in the page below when this one came; it gets it back at the pop.
    QPointer<QWidget> focusBelow;
  };
  int id_;
  std::vector<Entry> entries_;
};
