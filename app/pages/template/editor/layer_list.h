#pragma once
// The layer list: one row per block in list order (the first row is the bottom-most block), each
// with its kind, a preview, a visibility toggle, a lock toggle and a drag handle for reordering. A
// click (or Space, Enter) on a row selects its block, hidden and locked blocks too; arrow keys walk
// the rows, and the drag handle also moves its row with the arrow keys.

#include <QAbstractButton>
#include <QHash>
#include <QToolButton>
#include <QWidget>
#include <vector>

#include "entities/template.h"
#include "reactive/signal.h"

class QVBoxLayout;
class QScrollArea;
class LayerList;
class LayerPreview;

// The handle a row is dragged by.
class LayerDragHandle : public QToolButton {
 public:
  LayerDragHandle(LayerList* list, BlockPtr block, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  LayerList* list_;
  BlockPtr block_;
  bool dragging_ = false;
};

class LayerRow : public QAbstractButton {
 public:
  LayerRow(LayerList* list, BlockPtr block, TemplatePtr t);

  const BlockPtr& block() const { return block_; }
  QToolButton* visibilityButton() const { return visibility_; }
  QToolButton* lockButton() const { return lock_; }
  LayerDragHandle* dragHandle() const { return handle_; }
  LayerPreview* preview() const { return preview_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void nextCheckState() override {}  // the checked state is the block's selection

 private:
  void syncToggles();
  void syncSelection();
  void selectAlone();

  LayerList* list_;
  BlockPtr block_;
  TemplatePtr template_;
  QToolButton* visibility_;
  QToolButton* lock_;
  LayerDragHandle* handle_;
  LayerPreview* preview_;
  std::vector<Subscription> subscriptions_;
};

class LayerList : public QWidget {
 public:
  explicit LayerList(TemplatePtr t, QWidget* parent = nullptr);

  // The rows in list order.
  QList<LayerRow*> rows() const;
  LayerRow* rowOf(const BlockPtr& block) const;

  // Moves the block at `from` into gap `gap` (0 before the first row ... count after the last).
  void moveBlock(int from, int gap);

  // Dragging by a handle: the gap under a point of this widget, shown as a line while dragging.
  int gapAt(QPoint local) const;
  void showDropGap(int gap);
  void focusNeighbour(LayerRow* row, int step);

 private:
  void sync();
  void revealSelection();

  TemplatePtr template_;
  QScrollArea* scroll_;
  QWidget* rowsHost_;
  QVBoxLayout* rowsLayout_;
  QHash<const AbstractBlock*, LayerRow*> rows_;
  std::vector<Subscription> subscriptions_;
  std::vector<Subscription> selectionSubscriptions_;
  QWidget* dropLine_;
  int dropGap_ = -1;
  friend class LayerDragHandle;
};
