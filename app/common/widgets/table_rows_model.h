#pragma once
// The data behind a PaginatedTable: every row of the data set (the table shows one page of them),
// the columns, and each row's tick, which is a flag of the listed object itself (a device, a task, a
// log), so every view of the same objects sees the same ticks.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "reactive/signal.h"

namespace TableRole {
// A grey, smaller second line under the cell's text (QString).
inline constexpr int subtitle = Qt::UserRole + 1;
// The cell is a text button with this label (QString); pressing it calls PaginatedTable::onAction.
inline constexpr int action = Qt::UserRole + 2;
}  // namespace TableRole

class TableRowsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  virtual bool isRowSelected(int row) const = 0;
  // A row's tick box changed: the flag is set when it differs, then selectionChanged fires (also
  // when nothing changed, so a picker hears every tick).
  virtual void setRowSelected(int row, bool selected) = 0;
  // The header's tick box: every row takes the value; none does nothing.
  virtual void selectAll(std::optional<bool> value) = 0;
  virtual int selectedRowCount() const {
    int n = 0;
    for (int r = 0, end = rowCount(); r < end; ++r) n += isRowSelected(r) ? 1 : 0;
    return n;
  }

  virtual bool isSortable(int column) const { return false; }
  // The table's default answer to a click on a sortable header.
  virtual void sortBy(int column, bool ascending) {}

  // The rows on screen: only their objects' own changes need to reach the view. Every row counts
  // until a page sets it.
  virtual void setWatchWindow(int firstRow, int rowCount) {}

  // After every tick change, single or all.
  Signal<> selectionChanged;
};

// One column of a ListTableModel.
template <typename Row>
struct TableColumn {
  using Data = std::function<QVariant(const Row&, int role)>;
  using Less = std::function<bool(const Row&, const Row&)>;
  using Keys = std::function<std::vector<qint64>(const QList<Row>&)>;
  TableColumn(QString title, Data data, Less less = Less(), Keys keys = Keys())
      : title(std::move(title)), data(std::move(data)), less(std::move(less)), keys(std::move(keys)) {}

  QString title;
  // The cell for a role (Qt::DisplayRole, Qt::ToolTipRole, Qt::ForegroundRole, TableRole::subtitle,
  // ...); an empty QVariant for the roles it leaves to the view.
  Data data;
  // Set for a sortable column: the ordinary "less" of the column's key.
  Less less;
  // Optional, for long lists: every row's key at once, as numbers in the order `less` gives (equal
  // keys for rows `less` finds equal). Sorting then compares numbers, not rows.
  Keys keys;
};

// How the model reaches a row's tick, and optionally its change notifications.
template <typename Row>
struct TableRowAccess {
  using Selected = std::function<bool(const Row&)>;
  using SetSelected = std::function<void(const Row&, bool)>;
  using Watch = std::function<Subscription(const Row&, std::function<void()>)>;
  TableRowAccess(Selected selected, SetSelected setSelected, Watch watch = Watch())
      : selected(std::move(selected)), setSelected(std::move(setSelected)), watch(std::move(watch)) {}

  Selected selected;
  SetSelected setSelected;
  // Listens to one row object's own changes (its cells then repaint); empty: rows never change.
  Watch watch;
};

// A list of row objects (shared pointers) with the columns given as functions.
template <typename Row>
class ListTableModel : public TableRowsModel {
 public:
  ListTableModel(QList<TableColumn<Row>> columns, TableRowAccess<Row> access, QObject* parent = nullptr)
      : TableRowsModel(parent), columns_(std::move(columns)), access_(std::move(access)) {}

  const QList<Row>& rows() const { return rows_; }
  // The row at `index`; null past the end.
  const Row* rowAt(int index) const { return index >= 0 && index < rows_.size() ? &rows_[index] : nullptr; }

  // Replaces the rows. The same rows in the same order only repaint, so the view keeps its state.
  void setRows(QList<Row> rows) {
    if (rows == rows_) {
      if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, columnCount() - 1));
      return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    watchRows();
  }

  // Stable sort in place; a descending sort swaps the operands, so equal keys keep their order.
  void sortBy(int column, bool ascending) override {
    if (!isSortable(column)) return;
    const auto& less = columns_[column].less;
    emit layoutAboutToBeChanged();
    if (columns_[column].keys) {
      sortByKeys(columns_[column].keys(rows_), ascending);
    } else if (ascending) {
      std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) { return less(a, b); });
    } else {
      std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) { return less(b, a); });
    }
    emit layoutChanged();
    watchRows();
  }

  void setWatchWindow(int firstRow, int rowCount) override {
    const std::pair<int, int> window{std::max(0, firstRow), std::max(0, rowCount)};
    if (window_ == window) return;
    window_ = window;
    watchRows();
  }

  QList<Row> selectedRows() const {
    QList<Row> out;
    for (const Row& r : rows_)
      if (access_.selected(r)) out << r;
    return out;
  }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size()) return {};
    return columns_[index.column()].data(rows_[index.row()], role);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_[section].title;
    return {};
  }

  bool isSortable(int column) const override {
    return column >= 0 && column < columns_.size() && bool(columns_[column].less);
  }
  bool isRowSelected(int row) const override { return row >= 0 && row < rows_.size() && access_.selected(rows_[row]); }
  void setRowSelected(int row, bool selected) override {
    if (row < 0 || row >= rows_.size()) return;
    if (access_.selected(rows_[row]) != selected) {
      access_.setSelected(rows_[row], selected);
      if (!access_.watch) emitRowChanged(row);
    }
    selectionChanged.fire();
  }
  void selectAll(std::optional<bool> value) override {
    if (!value) return;
    muted_ = true;
    for (const Row& r : rows_) access_.setSelected(r, *value);
    muted_ = false;
    if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, columnCount() - 1));
    selectionChanged.fire();
  }
  int selectedRowCount() const override {
    return int(std::count_if(rows_.begin(), rows_.end(), [&](const Row& r) { return access_.selected(r); }));
  }

 private:
  void emitRowChanged(int row) {
    if (!muted_) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  }
  void watchRows() {
    watches_.clear();
    if (!access_.watch) return;
    int first = 0, end = int(rows_.size());
    if (window_) {
      first = std::min(window_->first, end);
      end = std::min(end, first + window_->second);
    }
    watches_.reserve(end - first);
    for (int i = first; i < end; ++i) watches_.push_back(access_.watch(rows_[i], [this, i] { emitRowChanged(i); }));
  }
  void sortByKeys(const std::vector<qint64>& keys, bool ascending) {
    if (keys.size() != size_t(rows_.size())) return;
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    if (ascending)
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    else
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[b] < keys[a]; });
    QList<Row> sorted;
    sorted.reserve(rows_.size());
    for (int i : order) sorted.append(std::move(rows_[i]));
    rows_ = std::move(sorted);
  }

  QList<TableColumn<Row>> columns_;
  TableRowAccess<Row> access_;
  QList<Row> rows_;
  std::vector<Subscription> watches_;
  std::optional<std::pair<int, int>> window_;  // first row and count watched; none: every row
  bool muted_ = false;
};
