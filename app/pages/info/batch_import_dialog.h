#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <memory>
#include <qcoro/qcorotask.h>

#include "info_style.h"
#include "import_table.h"

class QTableView;

namespace info_pages {

class InfoPageState;

// The rows of an import as an editable table: one column per kept header.
class ImportRowsModel : public QAbstractTableModel {
 public:
  explicit ImportRowsModel(std::shared_ptr<ImportTable> table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const std::shared_ptr<ImportTable>& table() const { return table_; }

 private:
  std::shared_ptr<ImportTable> table_;
};

// A borderless multi-line cell editor that writes into the model on every keystroke, so "保存"
// never misses what is being typed.
class CellEditorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// "批量数据导入编辑": the rows read, editable, and "保存", which stores them all as records.
class BatchImportDialog : public InfoDialog {
 public:
  BatchImportDialog(std::shared_ptr<ImportTable> table, std::shared_ptr<InfoPageState> state, QWidget* parent = nullptr);

  QTableView* view() const { return view_; }
  ImportRowsModel* model() const { return model_; }
  // "保存"; true when stored (the dialog then closes).
  QCoro::Task<bool> save();

 private:
  std::shared_ptr<InfoPageState> state_;
  ImportRowsModel* model_;
  QTableView* view_;
};

}  // namespace info_pages
