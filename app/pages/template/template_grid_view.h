#pragma once
// The grid of template cards: square cells at most 260 pixels wide, 20 apart, laid out by
// arithmetic on the row number (no per-item layout), painted from the model with cached thumbnails.
// Each card shows its thumbnail, size, name, age, the star and the right control (a tick box, or the
// "更多操作" menu). The keyboard reaches every card action: arrows move, Space ticks, Enter or the
// menu key opens the card's menu.

#include <QAbstractItemView>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <functional>

#include "entities/template.h"


class TemplateGridModel;
class ThumbnailCache;

// What the cards ask the page to do.
struct CardActions {
  std::function<void(TemplatePtr)> star;    // invert the favourite mark and save it
  std::function<void(TemplatePtr)> tick;    // invert the tick (the picker keeps one at most)
  std::function<void(TemplatePtr)> edit;
  std::function<void(TemplatePtr)> move;
  std::function<void(TemplatePtr)> select;  // "选中"
  std::function<void(TemplatePtr)> remove;
};

// Where the parts of a card lie in its cell.
struct CardLayout {
  QRect card, thumb, size, name, time, star, control;
  static CardLayout of(const QRect& cell);
};

class TemplateGridView : public QAbstractItemView {
 public:
  static constexpr int kMaxCell = 260;
  static constexpr int kSpacing = 20;
  static constexpr int kMargin = 10;
  static constexpr int kBottomSpace = 200;

  // `picker`: every card shows a tick box and no star.
  TemplateGridView(TemplateGridModel* model, ThumbnailCache* cache, bool picker, CardActions actions,
                   QWidget* parent = nullptr);

  int columns() const { return columns_; }
  int cellSize() const { return cell_; }
  // The card of `row`, in viewport coordinates.
  CardLayout cardLayout(int row) const;
  bool starsShown() const;
  bool ticksShown() const;
  // The card menu ("编辑", "移动", "选中", "删除") of `row`, opened under its button.
  QMenu* openCardMenu(int row);
  // The keyboard menu of `row`: the star and the right control's actions as entries.
  QMenu* openKeyboardMenu(int row);
  QMenu* lastMenu() const { return menu_; }

  // QAbstractItemView
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
  QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
  void updateGeometries() override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool viewportEvent(QEvent* e) override;

 private:
  void relayout();
  QRect cellRect(int row) const;  // in content coordinates
  int rowCount() const;
  TemplatePtr templateAt(int row) const;
  void paintCard(QPainter& p, int row, const TemplatePtr& t, bool stars, bool ticks);
  QMenu* newMenu();

  TemplateGridModel* model_;
  ThumbnailCache* cache_;
  bool picker_;
  CardActions actions_;
  int columns_ = 1;
  int cell_ = kMaxCell;
  int hoverRow_ = -1;
  int pressedRow_ = -1;
  QPointer<QMenu> menu_;
  QPixmap starOn_, starOff_, more_;
};
