#pragma once
// The one paginated data table of the program: a header with a title and the page's actions, a
// tick column with a select-all box over every current row, sortable columns with their indicator,
// and a footer with rows per page and paging. It shows one page of a TableRowsModel through Qt's
// model/view, so a data set of thousands of rows costs only the rows on screen.
//
// Use: a ListTableModel<Row> with the page's columns (a `less` makes a column sortable) and the
// row's tick flag; table->setModel(&model); model.setRows(...) after every filter or list change;
// table->goToFirstPage() where the page jumps; onSort sorts the page's own list when the model's
// in-place sort is not what the page wants; onAction for the "详情"/"编辑" cells; the page listens to
// model.selectionChanged for its header buttons and pickers. Differing rules are settings:
// setShowFillerRows, setRowsPerPage / onRowsPerPageChanged, pageTo / onPageChanged (the remembered
// first row), setSortIndicator, setColumnSpacing, setColumnDelegate, setColumnWidth.

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "widgets/table_rows_model.h"

class QVBoxLayout;

class QCheckBox;
class QComboBox;
class QPainter;
class QStyleOptionViewItem;
class QHBoxLayout;
class QLabel;
class QTableView;
class QToolButton;
class TableHeaderView;
class TableCellDelegate;

// One page of the source rows, with the tick column in front. Filler rows (optional) keep the last
// page as tall as the others.
class TablePageModel : public QAbstractTableModel {
 public:
  explicit TablePageModel(QObject* parent = nullptr);

  void setSource(TableRowsModel* source);
  TableRowsModel* source() const { return source_; }
  // Shows rows [firstRow, firstRow + rowsPerPage) of the source.
  void setPage(int firstRow, int rowsPerPage);
  int firstRow() const { return firstRow_; }
  int rowsPerPage() const { return rowsPerPage_; }
  void setFillerRows(bool on);
  bool fillerRows() const { return filler_; }
  void setTickColumn(bool on);
  bool tickColumn() const { return tick_; }

  // The source row of a page row; -1 for a filler row.
  int sourceRow(int pageRow) const;
  // The source column of a page column; -1 for the tick column.
  int sourceColumn(int pageColumn) const { return tick_ ? pageColumn - 1 : pageColumn; }
  int pageColumn(int sourceColumn) const { return tick_ ? sourceColumn + 1 : sourceColumn; }
  // Rows of the source on this page.
  int realRows() const;

  // Told after the source's rows changed; `moved` when the page had to move back to keep rows.
  std::function<void(bool moved)> onSourceRowsChanged;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void sourceReset();
  void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

  QPointer<TableRowsModel> source_;
  QList<QMetaObject::Connection> connections_;
  int firstRow_ = 0;
  int rowsPerPage_ = 10;
  bool filler_ = false;
  bool tick_ = true;
};

class PaginatedTable : public QWidget {
 public:
  explicit PaginatedTable(QWidget* parent = nullptr);
  ~PaginatedTable() override;

  // ---- header
  void setTitle(const QString& title);
  QString title() const;
  // Appends a widget to the header's actions, left to right; the page shows and hides it.
  void addHeaderAction(QWidget* action);

  // ---- data (the model is not owned and must outlive the table or be reset first)
  void setModel(TableRowsModel* model);
  TableRowsModel* model() const;

  // ---- settings
  void setRowsPerPage(int rows);
  int rowsPerPage() const;
  void setAvailableRowsPerPage(QList<int> choices);  // 10, 20, 50, 100 by default
  // Pages to the page holding `rowIndex` (the first page for 0); recorded as the first row.
  void pageTo(int rowIndex);
  void goToFirstPage() { pageTo(0); }
  int firstRowIndex() const;
  // Empty rows filling the last page; off by default.
  void setShowFillerRows(bool on);
  void setShowCheckboxColumn(bool on);
  // Space between columns (each cell has half of it on either side).
  void setColumnSpacing(int spacing);
  // The indicator on a source column (-1: none). A click on a sortable header asks onSort (or,
  // without it, sorts the model) with the direction the table proposes: the other direction on the
  // indicated column, ascending on another.
  void setSortIndicator(int column, bool ascending);
  int sortColumn() const { return sortColumn_; }
  bool sortAscending() const { return sortAscending_; }
  // A delegate of its own for a source column (not owned).
  void setColumnDelegate(int column, class QAbstractItemDelegate* delegate);
  // A source column of fixed width; the other columns share the rest.
  void setColumnWidth(int column, int width);
  static constexpr int kRowHeight = 48;
  // A page whose table grows with its rows per page scrolls as a whole: fills `page` with a scroll
  // area holding a body named `bodyName` and returns the body's layout.
  static QVBoxLayout* scrollingBody(QWidget* page, const QString& bodyName);
  // For a page's column delegate: the table's cell background (white, the tint of a ticked row, the
  // divider); false on a filler row, where nothing more is drawn.
  static bool paintCellBackground(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index);
  static constexpr int kHeadingHeight = 56;

  // ---- callbacks (each runs inside a guard: an exception is logged, never passed on)
  std::function<void(int column, bool ascending)> onSort;
  std::function<void(int firstRow)> onPageChanged;
  std::function<void(int rowsPerPage)> onRowsPerPageChanged;
  // A cell with TableRole::action pressed (click, Enter or Space): source row and column.
  std::function<void(int row, int column)> onAction;

  // ---- parts, for the page and for tests
  QTableView* view() const { return view_; }
  TablePageModel* pageModel() const { return page_; }
  QCheckBox* selectAllBox() const { return selectAll_; }
  QComboBox* rowsPerPageBox() const { return perPage_; }
  QToolButton* previousButton() const { return prev_; }
  QToolButton* nextButton() const { return next_; }
  QLabel* pageInfo() const { return info_; }
  // Clicks the header of a source column, as the mouse does.
  void clickHeader(int column);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void orderTabs();
  void headerClicked(int pageColumn);
  void refresh();
  void updateSelectAll();
  void fitHeight();
  void placeSelectAll();
  void setPage(int firstRow);
  void applyColumnWidths();

  QLabel* title_;
  QHBoxLayout* actions_;
  QTableView* view_;
  TableHeaderView* header_;
  TableCellDelegate* delegate_;
  TablePageModel* page_;
  QCheckBox* selectAll_;
  QComboBox* perPage_;
  QLabel* info_;
  QToolButton* prev_;
  QToolButton* next_;
  QList<int> choices_{10, 20, 50, 100};
  QList<QPair<int, int>> fixedWidths_;
  QList<QWidget*> actionWidgets_;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  Subscription selectionSub_;
};
