#include "refresh_page.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app_pages.h"
#include "shell_setup.h"
#include "store/box_loader.h"
#include "store/box_store.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "widgets/confirm_dialog.h"
#include "widgets/paginated_table.h"
#include "widgets/search_field.h"
#include "widgets/style.h"

namespace {

QCoro::Task<bool> deleteFrom(QPointer<RefreshPage> page) {
  if (!page) co_return true;
  co_return co_await page->deleteSelected();
}

QString typeText(DeviceType t) { return t.name() + QLatin1Char('(') + t.size() + QLatin1Char(')'); }

}  // namespace

namespace RefreshTable {

std::unique_ptr<RefreshDataSource> makeSource() {
  using R = const RefreshPtr&;
  QList<TableColumn<RefreshPtr>> columns = {
      {QStringLiteral("名称"),
       [](R r, int role) { return role == Qt::DisplayRole || role == Qt::ToolTipRole ? QVariant(r->name) : QVariant(); },
       [](R a, R b) { return a->name < b->name; }},
      {QStringLiteral("刷新设备"),
       [](R r, int role) { return role == Qt::DisplayRole ? QVariant(int(r->contents.size())) : QVariant(); },
       [](R a, R b) { return a->contents.size() < b->contents.size(); }},
      {QStringLiteral("创建时间"),
       [](R r, int role) {
         return role == Qt::DisplayRole ? QVariant(QDateTime::fromMSecsSinceEpoch(r->createTime)
                                                       .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                        : QVariant();
       },
       [](R a, R b) { return a->createTime < b->createTime; }},
      {QStringLiteral("类型"),
       [](R r, int role) { return role == Qt::DisplayRole ? QVariant(typeText(r->deviceType)) : QVariant(); }},
      {QStringLiteral("操作"),
       [](R, int role) { return role == TableRole::action ? QVariant(QStringLiteral("编辑")) : QVariant(); }},
  };
  TableRowAccess<RefreshPtr> access{[](R r) { return r->selected; }, [](R r, bool v) { r->selected = v; }};
  return std::make_unique<RefreshDataSource>(std::move(columns), std::move(access));
}

QList<RefreshPtr> filter(const QList<RefreshPtr>& tasks, const QString& keyword) {
  if (keyword.isEmpty()) return tasks;
  QList<RefreshPtr> out;
  for (const RefreshPtr& t : tasks)
    if (t->name.contains(keyword, Qt::CaseInsensitive)) out << t;
  return out;
}

}  // namespace RefreshTable

RefreshPage::RefreshPage(QWidget* parent) : QWidget(parent), source_(RefreshTable::makeSource()) {
  setObjectName("refreshPage");
  QVBoxLayout* l = PaginatedTable::scrollingBody(this, QStringLiteral("refreshBody"));
  table_ = new PaginatedTable;
  table_->setTitle(QStringLiteral("我的刷新任务"));

  const QColor red(0xF4, 0x43, 0x36);
  delete_ = new QPushButton(style::icon(icons::deleteIcon, 18, red), QStringLiteral("删除"));
  delete_->setObjectName("deleteButton");
  delete_->setCursor(Qt::PointingHandCursor);
  delete_->setFocusPolicy(Qt::StrongFocus);
  delete_->setFixedHeight(40);
  delete_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; border-radius: 20px;"
                                        " padding: 0 14px; }"
                                        "QPushButton:hover { background: rgba(244,67,54,0.08); }"
                                        "QPushButton:focus { border: 2px solid %1; }")
                             .arg(red.name()));
  delete_->hide();
  connect(delete_, &QPushButton::clicked, this, [this] { openDeleteDialog(); });
  table_->addHeaderAction(delete_);

  search_ = new SearchField(QStringLiteral("输入关键字"));
  search_->setFixedWidth(260);
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { setKeyword(text); });
  table_->addHeaderAction(search_);

  create_ = new QPushButton(QStringLiteral("创建任务"));
  create_->setObjectName("createButton");
  create_->setCursor(Qt::PointingHandCursor);
  create_->setFocusPolicy(Qt::StrongFocus);
  create_->setFixedHeight(44);
  style::followTheme(create_, [b = create_] {
    const QColor primary = style::rgb(style::theme().colorScheme.primary);
    const QColor container = style::rgb(style::theme().colorScheme.primaryContainer);
    b->setIcon(style::icon(icons::add, 20, primary));
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 14px;"
                                    " padding: 0 18px; font-weight: 600; }"
                                    "QPushButton:hover { background: %3; }"
                                    "QPushButton:focus { border: 2px solid %1; }")
                         .arg(primary.name(), container.name(), container.darker(106).name()));
  });
  connect(create_, &QPushButton::clicked, this, [this] {
    if (onCreate) onCreate();
  });
  table_->addHeaderAction(create_);

  table_->setModel(source_.get());
  table_->setShowFillerRows(true);
  table_->setColumnWidth(RefreshTable::devices, 110);
  table_->setColumnWidth(RefreshTable::created, 190);
  table_->setColumnWidth(RefreshTable::type, 170);
  table_->setColumnWidth(RefreshTable::action, 110);
  table_->setSortIndicator(RefreshTable::name, true);
  table_->onSort = [this](int column, bool ascending) { sort(column, ascending); };
  table_->onAction = [this](int row, int column) {
    if (column == RefreshTable::action) edit(row);
  };
  l->addWidget(table_);
  l->addStretch(1);
  selectionSub_ = source_->selectionChanged.subscribe([this] { updateDeleteButton(); });
  load();
}

RefreshPage::~RefreshPage() { table_->setModel(nullptr); }

void RefreshPage::load() {
  try {
    zelt::Box& box = BoxStore::refreshBox();
    // A broken record goes only when its own id is the key it is stored under.
    tasks_ = loadBox(box, [](const ValueMap& map) { return Refresh::fromJson(map); }, UndecodableRule::deleteById,
                     [](const QString& error) { log::error(QStringLiteral("初始化刷新任务失败: ") + error); });
    std::stable_sort(tasks_.begin(), tasks_.end(),
                     [](const RefreshPtr& a, const RefreshPtr& b) { return a->createTime > b->createTime; });
    connect(&box, &zelt::Box::changed, this, [this](const zelt::BoxEvent& e) { boxChanged(e); });
  } catch (const std::exception& e) {
    log::error(QStringLiteral("初始化刷新任务失败: "), e);
  }
  showRows(tasks_);
}

void RefreshPage::boxChanged(const zelt::BoxEvent& event) {
  const QString key = event.key.isText() ? event.key.toText() : QString::number(event.key.toInt());
  const auto pending = std::find_if(saved_.begin(), saved_.end(), [&](const auto& s) { return s.first == key; });
  if (!event.deleted) {
    // A task is read back on the next turn: one decoding however often it is stored meanwhile.
    if (pending == saved_.end())
      saved_.append({key, event.value});
    else
      pending->second = event.value;
    if (!readTurn_.isActive()) readTurn_.start(0, [this] { readSaved(); });
    return;
  }
  if (pending != saved_.end()) saved_.erase(pending);
  tasks_.removeIf([&](const RefreshPtr& t) { return t->id == key; });
  // The search in the field stays in force: the rows always match what it says.
  showRows(RefreshTable::filter(tasks_, keyword_));
}

void RefreshPage::readSaved() {
  const QList<std::pair<QString, Value>> saved = std::exchange(saved_, {});
  for (const auto& [key, value] : saved) {
    try {
      RefreshPtr task = Refresh::fromJson(textKeyedMap(value));
      const auto at = std::find_if(tasks_.begin(), tasks_.end(), [&](const RefreshPtr& t) { return t->id == task->id; });
      if (at == tasks_.end())
        tasks_.prepend(std::move(task));
      else
        *at = std::move(task);
    } catch (const std::exception& e) {
      log::error(QStringLiteral("refresh task change error: "), e);
    }
  }
  showRows(RefreshTable::filter(tasks_, keyword_));
}

void RefreshPage::showRows(QList<RefreshPtr> rows) {
  source_->setRows(std::move(rows));
  updateDeleteButton();
}

void RefreshPage::setKeyword(const QString& keyword) {
  keyword_ = keyword;
  if (search_->text() != keyword) search_->setText(keyword);
  showRows(RefreshTable::filter(tasks_, keyword_));
}

void RefreshPage::sort(int column, bool ascending) {
  source_->sortBy(column, ascending);
  table_->setSortIndicator(column, ascending);
  // Without a search the rows are every task: the master list takes the order.
  if (keyword_.isEmpty()) tasks_ = source_->rows();
}

void RefreshPage::edit(int row) {
  const RefreshPtr* task = source_->rowAt(row);
  if (!task) return;
  AppPages::to().push(QStringLiteral("/refresh/info"), *task);
}

void RefreshPage::updateDeleteButton() { delete_->setVisible(source_->selectedRowCount() > 0); }

void RefreshPage::openDeleteDialog() {
  auto* dialog = new ConfirmDialog(QStringLiteral("删除任务"), QStringLiteral("确定删除选中的任务吗？"),
                                   [page = QPointer<RefreshPage>(this)] { return deleteFrom(page); });
  Shell::openOnRoot(dialog);
}

QCoro::Task<bool> RefreshPage::deleteSelected() {
  Loading::show(QStringLiteral("删除中..."));
  try {
    QList<zelt::BoxKey> keys;
    for (const RefreshPtr& t : source_->selectedRows()) keys << zelt::BoxKey(t->id);
    BoxStore::refreshBox().removeAll(keys);
    Loading::showSuccess(QStringLiteral("删除成功"));
  } catch (const std::exception& e) {
    log::error(QStringLiteral("delete refresh tasks error: "), e);
    Loading::showError(QStringLiteral("删除失败"));
  }
  Loading::dismissBusy();
  co_return true;
}
