#pragma once
// Small views the device pages share: the child pages' app bar, the search box with its clear
// button, the dialogs' title row, the battery cell of the device tables, the colour swatches and the
// bordered facts table of a device.

#include <QDialog>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <utility>

#include "enums/device_type.h"
#include "widgets/search_field.h"

class BleDevice;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace DeviceIcons {
inline constexpr char16_t search = 0xe8b6, add = 0xe145, remove = 0xe872, batteryCharging = 0xe1a3, sync = 0xe627,
                          stop = 0xe047, error = 0xe000, tips = 0xe79a, deviceHub = 0xe335, info = 0xe88e,
                          signal = 0xe202, battery = 0xe1a4, rotate3d = 0xe84d, clear = 0xe14c, back = 0xe5c4,
                          close = 0xe5cd;
}

// The bar over a child page: a back button (tooltip "返回") that pops the page from the stack that
// holds it, the title, and the page's actions at the right.
class AppBar : public QWidget {
 public:
  AppBar(const QString& title, QWidget* page, QWidget* parent = nullptr);
  void addAction(QWidget* action);
  QToolButton* backButton() const { return back_; }

 private:
  QToolButton* back_;
  QHBoxLayout* actions_;
};

// The shared search box with a clear button at its end (tooltip "清除"), shown while there is text.
class FilterField : public SearchField {
 public:
  explicit FilterField(const QString& hint, QWidget* parent = nullptr);
  QToolButton* clearButton() const { return clear_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QToolButton* clear_;
};

// The title row of the device dialogs: the title and a close icon (tooltip "关闭").
QWidget* dialogTitleRow(const QString& title, QDialog* dialog);

// Roles of a battery cell.
namespace BatteryRole {
inline constexpr int level = Qt::UserRole + 10;  // int, or nothing without a battery value
}

// The battery cell: the gauge scaled to fit with a margin of 8, then the percentage (Qt::DisplayRole
// in Qt::ForegroundRole) and, when the model gives one, the relative time (TableRole::subtitle) in
// size 12 under it.
class BatteryCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// One swatch per colour of the type, in order, spread evenly and scaled down to fit: a circle 20
// across with a black outline, 5 of space on its right, the colour's name under it.
class ColorSwatches : public QWidget {
 public:
  explicit ColorSwatches(QList<DeviceColor> colors, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {40, 20}; }
  const QList<DeviceColor>& colors() const { return colors_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QList<DeviceColor> colors_;
};

// A box with a black 1-wide border and corner radius 8: one row per fact, the label centred in the
// first column and the value centred in the second, black lines between rows and columns. With
// fixed widths the columns are 120 and 200 wide; otherwise they keep that ratio.
class FactsTable : public QWidget {
 public:
  FactsTable(const QList<std::pair<QString, QWidget*>>& rows, bool fixedWidths, QWidget* parent = nullptr);
  // The value shown on the row of `label` (a text value), for tests.
  QString valueText(const QString& label) const;
  static QLabel* text(const QString& value);
  // The rows the bind dialog and the detail page share: 蓝牙名称, 设备类型, 宽x高, 支持颜色.
  static QList<std::pair<QString, QWidget*>> typeRows(const BleDevice& d);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void place();
  QList<std::pair<QLabel*, QWidget*>> rows_;
  bool fixed_;
};
