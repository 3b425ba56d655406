/*
 * Presents the painted grid to Qt's accessibility layer as a list with one item per model row. The
 * factory wraps a grid view in a GridAccessible, which makes a CardAccessible the first time a row
 * is asked for, registers it and remembers its id. Cards store no text or state, only their row,
 * and read the rest from the view and model on each call. focusMoved() and cardChanged() send
 * events that name a card by its row, the same number child() takes.
 */
#include "template_grid_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include "template_grid_model.h"
#include "template_grid_view.h"

namespace {

// One card, by its row: what it says is read from the model whenever asked.
class CardAccessible : public QAccessibleInterface {
 public:
  // Bound to a row, not to a template: after a new filter the same object speaks for whatever card
  // is now there.
  CardAccessible(TemplateGridView* view, int row) : view_(view), row_(row) {}

  int row() const { return row_; }
  TemplateGridView* view() const { return static_cast<TemplateGridView*>(view_.data()); }

  // The pointer turns null when the view is destroyed, and the row can fall off the end: with the
  // list cut from 10 cards to 4, the card for row 6 is invalid.
  bool isValid() const override { return view_ && row_ < view()->model()->rowCount(); }
  // A card is painted, so there is no QObject to return.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return view()->model()->index(row_, 0).data(Qt::AccessibleTextRole).toString();
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect card = view()->cardLayout(row_).card;
    // The card's rectangle is in viewport coordinates, while accessibility wants screen
    // coordinates.
    return QRect(view()->viewport()->mapToGlobal(card.topLeft()), card.size());
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    TemplateGridView* v = view();
    s.focusable = true;
    s.focused = v->hasFocus() && v->currentIndex().row() == row_;
    // Listed but scrolled out of view.
    s.offscreen = !v->viewport()->rect().intersects(v->cardLayout(row_).card);
    s.checkable = v->ticksShown();
    const TemplatePtr t = static_cast<TemplateGridModel*>(v->model())->at(row_);
    s.checked = t && t->checked();
    return s;
  }

 private:
  QPointer<QWidget> view_;
  int row_;
};

// The grid: its children are the listed cards (the viewport and scroll bars say nothing of use).
class GridAccessible : public QAccessibleWidget {
 public:
  explicit GridAccessible(TemplateGridView* view) : QAccessibleWidget(view, QAccessible::List) {}
  ~GridAccessible() override {
    // Registered interfaces stay in Qt's cache until deleted, so the grid gives up the cards it
    // made.
    for (QAccessible::Id id : std::as_const(cards_)) QAccessible::deleteAccessibleInterface(id);
  }

  TemplateGridView* view() const { return static_cast<TemplateGridView*>(widget()); }

  int childCount() const override { return view()->model()->rowCount(); }

  QAccessibleInterface* child(int i) const override {
    if (i < 0 || i >= childCount()) return nullptr;
    // Looked up by id each time, because the interface may have been dropped from Qt's cache; then
    // a new card takes over the row's entry.
    if (auto it = cards_.constFind(i); it != cards_.constEnd())
      if (QAccessibleInterface* card = QAccessible::accessibleInterface(*it)) return card;
    auto* card = new CardAccessible(view(), i);
    cards_.insert(i, QAccessible::registerAccessibleInterface(card));
    return card;
  }

  int indexOfChild(const QAccessibleInterface* c) const override {
    // Knows only cards that child() has made; one whose row no longer exists gives -1.
    for (auto it = cards_.constBegin(); it != cards_.constEnd(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == c) return c->isValid() ? it.key() : -1;
    return -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const QModelIndex i = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return i.isValid() ? child(i.row()) : nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    const QModelIndex i = view()->currentIndex();
    return view()->hasFocus() && i.isValid() ? child(i.row()) : nullptr;
  }

 private:
  mutable QHash<int, QAccessible::Id> cards_;
};

// Null for any other object lets Qt go on to its other factories.
QAccessibleInterface* factory(const QString&, QObject* object) {
  if (auto* view = dynamic_cast<TemplateGridView*>(object)) return new GridAccessible(view);
  return nullptr;
}

void send(QAccessibleEvent& e, int row) {
  e.setChild(row);
  QAccessible::updateAccessibility(&e);
}

}  // namespace

namespace TemplateGridAccessible {

void install() {
  // The initializer runs on the first call only, so later calls install nothing.
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

void focusMoved(TemplateGridView* view, int row) {
  // Moving the current card in a grid without keyboard focus is not a focus change for the reader,
  // so it stays unannounced.
  if (!QAccessible::isActive() || row < 0 || !view->hasFocus()) return;
  QAccessibleEvent e(view, QAccessible::Focus);
  send(e, row);
}

void cardChanged(TemplateGridView* view, int row) {
  if (!QAccessible::isActive() || row < 0) return;
  QAccessibleEvent name(view, QAccessible::NameChanged);
  send(name, row);
  // The state in this event marks which flags changed, not their new values, so `checked` is set
  // for an untick as well; the reader gets the value from state().
  QAccessible::State ticked;
  ticked.checked = true;
  QAccessibleStateChangeEvent state(view, ticked);
  send(state, row);
}

}  // namespace TemplateGridAccessible
