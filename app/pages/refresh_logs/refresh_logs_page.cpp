#include "refresh_logs_page.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

#include "reactive/registry.h"
#include "services/refresh_logs.h"
#include "shell_setup.h"
#include "store/box_store.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "widgets/confirm_dialog.h"
#include "widgets/paginated_table.h"
#include "widgets/search_field.h"
#include "widgets/style.h"

namespace {

QCoro::Task<bool> deleteFrom(QPointer<RefreshLogsPage> page) {
  if (!page) co_return true;
  co_return co_await page->deleteSelected();
}

}  // namespace

RefreshLogsPage::RefreshLogsPage(QWidget* parent)
    : QWidget(parent), engine_(Registry::instance().tryFind<RefreshLogsService>()), source_(RefreshLogsTable::makeSource()) {
  setObjectName("refreshLogsPage");
  QVBoxLayout* l = PaginatedTable::scrollingBody(this, QStringLiteral("refreshLogsBody"));
  table_ = new PaginatedTable;
  table_->setTitle(QStringLiteral("设备列表"));

  search_ = new SearchField(QStringLiteral("搜索设备名称或MAC"));
  search_->setFixedWidth(260);
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { setKeyword(text); });
  table_->addHeaderAction(search_);

  delete_ = new QPushButton(style::icon(icons::deleteIcon, 18, QColor(0x1F, 0x1F, 0x1F)), QStringLiteral("删除"));
  delete_->setObjectName("deleteButton");
  delete_->setToolTip(QStringLiteral("注意：正在执行任务的数据不会被删除！"));
  delete_->setCursor(Qt::PointingHandCursor);
  delete_->setFocusPolicy(Qt::StrongFocus);
  delete_->setFixedHeight(40);
  style::followTheme(delete_, [b = delete_] {
    const QColor tonal = style::rgb(style::theme().colorScheme.secondaryContainer);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 20px; padding: 0 18px; }"
                                    "QPushButton:hover { background: %2; }"
                                    "QPushButton:focus { border: 2px solid palette(highlight); }")
                         .arg(tonal.name(), tonal.darker(108).name()));
  });
  delete_->hide();
  connect(delete_, &QPushButton::clicked, this, [this] { openDeleteDialog(); });
  table_->addHeaderAction(delete_);

  table_->setModel(source_.get());
  table_->setSortIndicator(RefreshLogsTable::start, false);
  table_->setColumnWidth(RefreshLogsTable::start, 190);
  table_->setColumnWidth(RefreshLogsTable::end, 190);
  table_->setColumnWidth(RefreshLogsTable::status, 140);
  table_->onSort = [this](int column, bool ascending) { sort(column, ascending); };
  l->addWidget(table_);
  l->addStretch(1);

  selectionSub_ = source_->selectionChanged.subscribe([this] { updateDeleteButton(); });
  if (engine_) {
    // A batch inserts its logs one by one: the table follows once per turn.
    listSub_ = engine_->refreshLogs.listen([this] { relistSoon(); });
  } else {
    log::error(QStringLiteral("refresh logs page: no refresh service"));
  }
  relist();
}

RefreshLogsPage::~RefreshLogsPage() {
  listSub_.reset();
  table_->setModel(nullptr);
}

void RefreshLogsPage::relist() {
  relistTimer_.cancel();
  source_->setRows(engine_ ? RefreshLogsTable::filter(engine_->refreshLogs.items(), keyword_) : QList<RefreshLogPtr>());
  updateDeleteButton();
}

void RefreshLogsPage::relistSoon() {
  if (!relistTimer_.isActive()) relistTimer_.start(0, [this] { relist(); });
}

void RefreshLogsPage::setKeyword(const QString& keyword) {
  keyword_ = keyword;
  if (search_->text() != keyword) search_->setText(keyword);
  relist();
}

void RefreshLogsPage::sort(int column, bool ascending) {
  table_->setSortIndicator(column, ascending);
  source_->sortBy(column, ascending);
  // No search in force: the rows are the engine's list itself, so the list takes the order.
  if (engine_ && keyword_.trimmed().isEmpty() && !engine_->refreshLogs.isEmpty()) {
    engine_->refreshLogs.assign(source_->rows());
    relist();
  }
}

void RefreshLogsPage::updateDeleteButton() { delete_->setVisible(source_->selectedRowCount() > 0); }

void RefreshLogsPage::openDeleteDialog() {
  auto* dialog = new ConfirmDialog(QStringLiteral("删除设备"), QStringLiteral("确定删除选中刷新记录吗？"),
                                   [page = QPointer<RefreshLogsPage>(this)] { return deleteFrom(page); });
  Shell::openOnRoot(dialog);
}

QCoro::Task<bool> RefreshLogsPage::deleteSelected() {
  Loading::show(QStringLiteral("删除中..."));
  try {
    QSet<QString> ids;
    QList<zelt::BoxKey> keys;
    for (const RefreshLogPtr& p : source_->rows()) {
      const RefreshLog& l = p->value();
      if (!l.selected || RefreshLogsTable::isRunning(l.status) || ids.contains(l.id)) continue;
      ids.insert(l.id);
      keys << zelt::BoxKey(l.id);
    }
    // The box first: when it refuses, every log stays listed and ticked.
    BoxStore::refreshLogBox().removeAll(keys);
    if (engine_) engine_->refreshLogs.removeIf([&](const RefreshLogPtr& p) { return ids.contains(p->value().id); });
    Loading::showSuccess(QStringLiteral("删除成功"));
  } catch (const std::exception& e) {
    log::error(QStringLiteral("delete refresh logs error: "), e);
    Loading::showError(QStringLiteral("删除失败"));
  }
  Loading::dismissBusy();
  co_return true;
}
