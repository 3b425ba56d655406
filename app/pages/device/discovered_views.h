#pragma once
// The search page's two views of the discovered devices: a grid of cards and a list of rows, both
// over one model that filters the Bluetooth service's discovered list and marks the bound devices.
// Each card or row has a button "绑定" (or a disabled "已绑定"); the keyboard presses it with Enter or
// Space on the current item.

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QSet>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

#include "entities/ble_device.h"
#include "reactive/signal.h"
#include "time/scheduler.h"

using DiscoveredPtr = std::shared_ptr<BleDevice>;

class DiscoveredModel : public QAbstractListModel {
 public:
  enum Role { device = Qt::UserRole + 1, bound };

  explicit DiscoveredModel(QObject* parent = nullptr);

  // A device is shown when its name (or "--"), or its address, lower-cased, holds the lower-cased
  // filter text; an empty filter shows all, in the discovered list's order.
  static bool matches(const BleDevice& d, const QString& filter);

  void setFilter(const QString& text);
  const QString& filter() const { return filter_; }
  // Re-reads the discovered list (the page coalesces the list's notifications into one call a turn).
  void refresh();
  // Re-reads the bound devices' ids.
  void refreshBound();
  bool isBound(const BleDevice& d) const { return boundIds_.contains(d.deviceId()); }

  const QList<DiscoveredPtr>& rows() const { return rows_; }
  DiscoveredPtr at(int row) const { return row >= 0 && row < rows_.size() ? rows_[row] : nullptr; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QString filter_;
  QList<DiscoveredPtr> rows_;
  QSet<QString> boundIds_;
};

// The pictures of the device types, scaled once per size.
class TypePictures {
 public:
  QPixmap picture(const BleDevice& d, QSize box, qreal dpr);

 private:
  QHash<QString, QImage> originals_;
  QHash<QString, QPixmap> scaled_;
};

class DiscoveredView : public QListView {
 public:
  enum class Kind { grid, list };
  DiscoveredView(Kind kind, DiscoveredModel* model, QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  // Pressed "绑定" of a device that is not bound.
  std::function<void(const DiscoveredPtr&)> onBind;
  // The rectangle of an item's button, in viewport coordinates.
  QRect buttonRect(const QModelIndex& index) const;
  // The tile size the grid uses at the present width.
  QSize tileSize() const { return tile_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void layoutTiles();
  void press(const QModelIndex& index);

  Kind kind_;
  DiscoveredModel* model_;
  QSize tile_{260, 286};
  friend class DiscoveredDelegate;
  QPoint hover_{-1, -1};
};

class DiscoveredDelegate : public QStyledItemDelegate {
 public:
  explicit DiscoveredDelegate(DiscoveredView* view);
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The button of an item drawn in `rect`.
  QRect buttonRect(const QRect& rect) const;

  static constexpr int kRowHeight = 96;

 private:
  void paintCard(QPainter* p, const QStyleOptionViewItem& option, const BleDevice& d, bool bound) const;
  void paintRow(QPainter* p, const QStyleOptionViewItem& option, const BleDevice& d, bool bound, bool last) const;
  void paintButton(QPainter* p, const QRect& r, bool bound, bool hovered, bool raised) const;

  DiscoveredView* view_;
  mutable TypePictures pictures_;
};
