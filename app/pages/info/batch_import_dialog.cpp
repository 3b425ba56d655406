/*
 * Lets the user edit imported rows in a table before they are saved. The model writes straight
 * into the shared ImportTable, and the delegate commits each change of an editor's text, so the
 * table is up to date at any moment. save() hands this same table to saveImport and closes the
 * dialog only when that succeeds.
 */
#include "batch_import_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "info_actions.h"
#include "info_page_state.h"
#include "shell_setup.h"
#include "main_window.h"

namespace info_pages {

ImportRowsModel::ImportRowsModel(std::shared_ptr<ImportTable> table, QObject* parent)
    : QAbstractTableModel(parent), table_(std::move(table)) {}

// The rows have no children, so a valid parent must give 0, as Qt expects of a table model.
int ImportRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_->rowCount(); }
int ImportRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_->columnCount(); }

QVariant ImportRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return table_->text(index.row(), index.column());
}

QVariant ImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The range check protects the lookup in headers() below.
  if (orientation != Qt::Horizontal || section < 0 || section >= table_->columnCount()) return {};
  if (role == Qt::DisplayRole) return table_->headers()[section];
  if (role == Qt::FontRole) {
    QFont f;
    f.setBold(true);
    return f;
  }
  return {};
}

bool ImportRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const QString text = value.toString();
  // The same text may be committed more than once; it counts as done, without a needless
  // dataChanged.
  if (table_->text(index.row(), index.column()) == text) return true;
  table_->setText(index.row(), index.column(), text);
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

Qt::ItemFlags ImportRowsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = new QPlainTextEdit(parent);
  editor->setObjectName(QStringLiteral("cellEditor"));
  editor->setAccessibleName(QStringLiteral("单元格"));
  editor->setFrameShape(QFrame::NoFrame);
  editor->setStyleSheet(QStringLiteral("QPlainTextEdit { color: black; background: white; }"));
  // Tab leaves the cell instead of being typed into it.
  editor->setTabChangesFocus(true);
  editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // createEditor is const, but emitting commitData needs a delegate that is not.
  auto* self = const_cast<CellEditorDelegate*>(this);
  connect(editor, &QPlainTextEdit::textChanged, self, [self, editor] { emit self->commitData(editor); });
  return editor;
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* e = static_cast<QPlainTextEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  // Closes the circle of each keystroke: commitData, setModelData, setData and dataChanged lead
  // back here with the text the editor already holds. Setting it again would reset the cursor and
  // the undo history.
  if (e->toPlainText() == text) return;
  // Without this, filling the editor would emit textChanged and commit the text straight back to
  // the model.
  const QSignalBlocker quiet(e);
  e->setPlainText(text);
  e->moveCursor(QTextCursor::End);
}

void CellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  model->setData(index, static_cast<QPlainTextEdit*>(editor)->toPlainText(), Qt::EditRole);
}

void CellEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
  // At least two lines high, so a line break stays in view.
  QRect r = option.rect;
  // With a font 16 high a row is 30, and the editor becomes 2 * 16 + 8 = 40, reaching over the row
  // below.
  r.setHeight(std::max(r.height(), 2 * option.fontMetrics.height() + 8));
  editor->setGeometry(r);
}

BatchImportDialog::BatchImportDialog(std::shared_ptr<ImportTable> table, std::shared_ptr<InfoPageState> state, QWidget* parent)
    : InfoDialog("batchImportDialog", QStringLiteral("批量数据导入编辑"), parent), state_(std::move(state)) {
  model_ = new ImportRowsModel(std::move(table), this);
  view_ = new QTableView;
  view_->setObjectName(QStringLiteral("importTable"));
  view_->setAccessibleName(QStringLiteral("导入数据"));
  view_->setModel(model_);
  // The view does not own its delegate, so the delegate gets the view as parent to be deleted with
  // it.
  view_->setItemDelegate(new CellEditorDelegate(view_));
  // Includes the change of the current cell, so moving to a cell already opens its editor.
  view_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->verticalHeader()->hide();
  // The headers only name the columns; a screen reader reads them from the keyboard.
  view_->horizontalHeader()->setSectionsClickable(false);
  view_->horizontalHeader()->setAccessibleName(QStringLiteral("列标题"));
  view_->horizontalHeader()->setFocusPolicy(Qt::StrongFocus);
  view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setWordWrap(false);
  view_->setStyleSheet(QStringLiteral(
      "QTableView#importTable { border: 2px solid #616161; border-radius: 8px; gridline-color: black; background: white; }"
      "QHeaderView { background: white; } QHeaderView::section { background: white; border: none; border-right: 1px solid black; border-bottom: 1px solid black; padding: 6px; }"));
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 14);
  // Columns as wide as their widest cell among the header and the first rows, so that a hundred
  // thousand rows open at once.
  view_->horizontalHeader()->setResizeContentsPrecision(300);
  view_->resizeColumnsToContents();
  // Adds 16 and keeps the width from 80 to 480: a measured 50 becomes 80, 200 becomes 216, and 600
  // becomes 480.
  for (int c = 0; c < model_->columnCount(); ++c)
    view_->setColumnWidth(c, std::min(std::max(view_->columnWidth(c) + 16, 80), 480));
  body()->addSpacing(10);
  body()->addWidget(view_, 1);
  body()->addSpacing(10);

  auto* close = button(QStringLiteral("关闭"), "closeButton", ButtonKind::text);
  auto* saveButton = button(QStringLiteral("保存"), "saveButton", ButtonKind::tonal, kSaveGlyph);
  saveButton->setFixedHeight(40);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
  buttons()->addWidget(close);
  buttons()->addSpacing(8);
  buttons()->addWidget(saveButton);

  // Slightly smaller than the main window, 1240 x 740 in one of 1280 x 800; without a main window
  // a fixed size is used.
  const QWidget* window = Shell::mainWindow();
  resize(window ? QSize(window->width() - 40, window->height() - 60) : QSize(1040, 660));
}

namespace {
// The dialog may be gone before the save ends, so it is held by a QPointer and tested again, while
// state and table are kept alive by shared pointers. A failed save leaves the dialog open with its
// edits.
QCoro::Task<bool> saveAndClose(QPointer<BatchImportDialog> dialog, std::shared_ptr<InfoPageState> state,
                               std::shared_ptr<const ImportTable> table) {
  const bool ok = co_await saveImport(state, table);
  if (ok && dialog) dialog->accept();
  co_return ok;
}
}  // namespace

// Not a coroutine itself: it only passes copies on, so the running save never goes back to `this`.
QCoro::Task<bool> BatchImportDialog::save() {
  // A cell still being edited has written every keystroke into the table already.
  return saveAndClose(QPointer<BatchImportDialog>(this), state_, model_->table());
}

}  // namespace info_pages
