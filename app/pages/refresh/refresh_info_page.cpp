#include "refresh_info_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app_pages.h"
#include "card_grid_view.h"
#include "device_widgets.h"
#include "edit_refresh_content.h"
#include "entities/ble_device.h"
#include "entities/template.h"
#include "entry_card.h"
#include "entry_list_model.h"
#include "info_picker.h"
#include "refresh_device_dialog.h"
#include "refresh_icons.h"
#include "refresh_rules.h"
#include "services/ble_device_service.h"
#include "shell_setup.h"
#include "template_actions.h"
#include "template_picker.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/batch_bar.h"
#include "widgets/confirm_dialog.h"
#include "widgets/empty_state.h"
#include "widgets/search_field.h"
#include "widgets/select_all_header.h"
#include "widgets/style.h"

namespace {

QCoro::Task<> saveQuietly(RefreshPtr task) {
  try {
    co_await task->save();
  } catch (...) {
    // Refresh::save has logged it; the page keeps what it shows.
  }
}

QCoro::Task<bool> deleteFrom(QPointer<RefreshInfoPage> page) {
  if (!page) co_return true;
  co_return co_await page->deleteSelected();
}


QString describe(const Refresh& t) {
  return QStringLiteral("Refresh{id: %1, name: %2, deviceType: %3, contents: %4}")
      .arg(t.id, t.name, t.deviceType.memberName())
      .arg(t.contents.size());
}

// The record hint and live counter of the "选择信息" dialog.
QWidget* infoHint(int entries, ObservableList<InfoPtr>& picked) {
  auto* w = new QWidget;
  w->setObjectName("infoHint");
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  auto* first = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(style::iconPixmap(icons::info, 18, QColor(0x21, 0x96, 0xF3)));
  first->addWidget(icon);
  auto* hint = new QLabel(QStringLiteral("提示：") +
                          QStringLiteral("\u2003选择的信息将依次同步到选中设备中，例如：选择了两个信息，第一个信息同步到第一个设备，"
                                         "第二个信息同步到第二个设备"));
  hint->setObjectName("infoHintText");
  hint->setWordWrap(true);
  first->addWidget(hint, 1);
  l->addLayout(first);
  auto* counter = new QLabel;
  counter->setObjectName("infoCounter");
  counter->setTextFormat(Qt::RichText);
  auto show = [counter, entries, &picked] {
    // Rich text drops a leading space unless told to keep it.
    counter->setText(QStringLiteral("<span style=\"white-space:pre\">\u2003</span>当前选中设备 <b style=\"font-size:20px\">%1</b> 个，选中信息 "
                                    "<b style=\"font-size:20px\">%2</b> 个")
                         .arg(entries)
                         .arg(picked.size()));
  };
  show();
  picked.changed.connect(counter, show);
  l->addWidget(counter);
  return w;
}

}  // namespace

// ------------------------------------------------------------------------------------------ logic

void saveInBackground(RefreshPtr task) {
  if (task) saveQuietly(std::move(task));
}

void RefreshInfoLogic::onInit() { open(AppPages::to().argumentAs<RefreshPtr>()); }

void RefreshInfoLogic::open(RefreshPtr task) {
  if (!task) throw std::invalid_argument("no task to show");
  refreshEntity = std::move(task);
  if (auto* devices = Registry::instance().tryFind<BleDeviceService>()) {
    for (const RefreshContentPtr& e : refreshEntity->contents) {
      const QString id = e->bleDevice->value().deviceId();
      for (const BleDevicePtr& d : devices->bleDevices)
        if (d->value().deviceId() == id) {
          e->bleDevice = d;
          break;
        }
    }
  }
  saveInBackground(refreshEntity);
  log::info(QStringLiteral("refreshEntity: ") + describe(*refreshEntity));
}

// ------------------------------------------------------------------------------------------- page

RefreshInfoPage::RefreshInfoPage(RefreshInfoLogic& logic, QWidget* parent)
    : QWidget(parent), task_(logic.refreshEntity), logs_(std::make_unique<LogListWatch>()),
      model_(std::make_unique<EntryListModel>()) {
  setObjectName("refreshInfoPage");
  if (!task_) throw std::invalid_argument("no task to show");
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);

  auto* bar = new AppBar(QStringLiteral("刷新任务详情"), this);
  appBar_ = bar;
  search_ = new SearchField(QStringLiteral("关键字"));
  search_->setObjectName("searchField");
  search_->setAccessibleName(QStringLiteral("请输入设备名称、设备ID、模板名称"));
  search_->setToolTip(QStringLiteral("请输入设备名称、设备ID、模板名称"));
  search_->setFixedSize(280, 40);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { setKeyword(t); });
  bar->addAction(search_);
  addBound_ = style::outlinedButton(QStringLiteral("添加我的设备"), icons::devices, "addBoundButton");
  addScan_ = style::outlinedButton(QStringLiteral("添加扫描设备"), icons::bluetooth, "addScanButton");
  connect(addBound_, &QPushButton::clicked, this, [this] { addDevice(DevicePicker::Source::bound); });
  connect(addScan_, &QPushButton::clicked, this, [this] { addDevice(DevicePicker::Source::scanned); });
  bar->addAction(addBound_);
  bar->addAction(addScan_);
  l->addWidget(bar);

  body_ = new QStackedWidget;
  body_->setObjectName("refreshInfoBody");
  auto* hint = new QLabel(QStringLiteral("点击右上角按钮添加设备"));
  hint->setObjectName("emptyHint");
  hint->setStyleSheet("color: #9e9e9e; font-size: 14px;");
  auto* empty = new EmptyState(QStringLiteral("assets/svg/empty_device.svg"), 200, QString(), hint);
  emptyTitle_ = empty->findChild<QLabel*>("emptyTitle");
  emptyTitle_->setStyleSheet("color: #9e9e9e; font-size: 16px;");
  body_->addWidget(empty);

  gridHost_ = new QWidget;
  gridHost_->setObjectName("gridHost");
  auto* gl = new QVBoxLayout(gridHost_);
  gl->setContentsMargins(8, 8, 8, 0);
  gl->setSpacing(8);
  header_ = new SelectAllHeader(QStringLiteral("个设备"), MixedClick::tickAll);
  header_->setCaption([this](int, int ticked) {
    return QStringLiteral("全选，共 %1 个设备,已选 %2 个设备").arg(task_->contents.size()).arg(ticked);
  });
  header_->box()->setFocusPolicy(Qt::StrongFocus);
  header_->toggleRequested.connect(this, [this](bool tick) { selectAllVisible(tick); });
  gl->addWidget(header_);
  EntryCardActions actions{
      [this](RefreshContentPtr e) { selectTemplate({e}); },
      [this](RefreshContentPtr e) { selectInfo({e}); },
      [this](RefreshContentPtr e) { editEntry(e); },
  };
  grid_ = new info_pages::CardGridView(
      [this, actions](QWidget* parent) { return static_cast<QWidget*>(new EntryCard(logs_.get(), actions, parent)); },
      [this](QWidget* card, int row) { static_cast<EntryCard*>(card)->bind(model_->at(row)); });
  grid_->setObjectName("entryGrid");
  grid_->setFocusPolicy(Qt::NoFocus);
  Accessible::nameScrollBars(grid_, QStringLiteral("设备卡片"));
  grid_->setGeometryRule(kMaxTile, 10, 1.0);
  grid_->setLineSpacing(20);
  grid_->setBottomSpace(200);
  grid_->setModel(model_.get());
  gl->addWidget(grid_, 1);
  body_->addWidget(gridHost_);
  l->addWidget(body_, 1);

  const QColor red(0xF4, 0x43, 0x36);
  bar_ = new BatchBar(
      {
          {"selectTemplateAction", QStringLiteral("选择模板"), icons::colorLens, {}, [this] { selectTemplate(selected_); }},
          {"selectInfoAction", QStringLiteral("选择信息"), refresh_icons::person, {}, [this] { selectInfo(selected_); }},
          {"editAction", QStringLiteral("编辑模板信息"), icons::edit, {}, [this] {
             if (selected_.size() == 1) editEntry(selected_.first());
           }},
          {"refreshAction", QStringLiteral("刷新设备"), refresh_icons::refresh, {}, [this] { refreshDevice(); }},
          {"toggleAction", QStringLiteral("切换显示设备信息/刷新进度"), refresh_icons::swap, {}, [this] { toggleProgress(); }},
          {"deleteAction", QStringLiteral("删除设备"), icons::deleteIcon, QColor(244, 67, 54, 40), [this] { openDeleteDialog(); }},
          {"clearAction", QStringLiteral("取消选择"), icons::cancel, {}, [this] { clearSelection(); }},
      },
      gridHost_);
  bar_->setSlideMs(300);

  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
  watchEntries();
  rebuild();
}

RefreshInfoPage::~RefreshInfoPage() {
  entrySubs_.clear();
  grid_->setModel(nullptr);
}

EntryCard* RefreshInfoPage::cardFor(int visibleRow) const { return static_cast<EntryCard*>(grid_->cardFor(visibleRow)); }

void RefreshInfoPage::watchEntries() {
  entrySubs_.clear();
  for (const RefreshContentPtr& e : task_->contents)
    entrySubs_.push_back(e->checked.listen([this] {
      if (!batching_) rebuild();
    }));
}

void RefreshInfoPage::setKeyword(const QString& keyword) {
  if (keyword_ == keyword) return;
  keyword_ = keyword;
  if (search_->text() != keyword) search_->setText(keyword);
  rebuild();
}

void RefreshInfoPage::rebuild() {
  QList<RefreshContentPtr> visible = RefreshRules::visible(task_->contents, keyword_);
  selected_.clear();
  for (const RefreshContentPtr& e : visible)
    if (e->checked.value()) selected_ << e;
  if (visible != visible_) {
    visible_ = visible;
    model_->setEntries(visible_);
  }
  emptyTitle_->setText(task_->contents.isEmpty() ? QStringLiteral("暂无设备") : QStringLiteral("无搜索设备或者模板内容"));
  body_->setCurrentIndex(visible_.isEmpty() ? 0 : 1);
  header_->setCounts(int(visible_.size()), int(selected_.size()));
  const bool allHaveTemplates =
      std::all_of(selected_.begin(), selected_.end(), [](const RefreshContentPtr& e) { return e->template_ != nullptr; });
  bar_->button("editAction")->setEnabled(selected_.size() == 1);
  bar_->button("refreshAction")->setEnabled(allHaveTemplates);
  bar_->setShown(!selected_.isEmpty());
}

void RefreshInfoPage::selectAllVisible(bool tick) {
  batching_ = true;
  for (const RefreshContentPtr& e : visible_) e->checked.set(tick);
  batching_ = false;
  rebuild();
}

void RefreshInfoPage::clearSelection() { selectAllVisible(false); }

void RefreshInfoPage::toggleProgress() {
  const bool allShow =
      std::all_of(selected_.begin(), selected_.end(), [](const RefreshContentPtr& e) { return e->showProgress.value(); });
  for (const RefreshContentPtr& e : QList<RefreshContentPtr>(selected_)) e->showProgress.set(!allShow);
}

// ------------------------------------------------------------------------------------------ flows

QCoro::Task<> RefreshInfoPage::addDevice(DevicePicker::Source source) {
  QPointer<RefreshInfoPage> self(this);
  try {
    DevicePicker::Options o;
    o.source = source;
    o.title = source == DevicePicker::Source::bound ? QStringLiteral("添加我的设备") : QStringLiteral("添加扫描设备");
    o.deviceType = task_->deviceType;
    o.excludeDevices = DevicePicker::idsOf(task_->contents);
    const RefreshPtr task = task_;
    std::optional<QList<BleDevicePtr>> chosen = co_await DevicePicker::choose(o);
    if (!chosen) co_return;
    QStringList have = DevicePicker::idsOf(task->contents);
    for (const BleDevicePtr& d : *chosen) {
      const QString id = d->value().deviceId();
      if (have.contains(id)) continue;
      have << id;
      task->contents << std::make_shared<RefreshContent>(d, nullptr);
    }
    saveInBackground(task);
    if (!self) co_return;
    watchEntries();
    rebuild();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("add devices error: "), e);
  }
}

QCoro::Task<> RefreshInfoPage::selectTemplate(QList<RefreshContentPtr> entries) {
  QPointer<RefreshInfoPage> self(this);
  try {
    const RefreshRules::PickerType target = RefreshRules::pickerType(entries, task_->deviceType);
    if (!target.type) {
      Loading::toast(target.refusal);
      co_return;
    }
    const RefreshPtr task = task_;
    TemplatePtr chosen = co_await TemplatePicker::choose(*target.type);
    if (!chosen) co_return;
    // Every entry a template object of its own.
    for (const RefreshContentPtr& e : entries) e->template_ = chosen->copy();
    saveInBackground(task);
    if (!self) co_return;
    grid_->rebindAll();
    rebuild();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("select template error: "), e);
  }
}

QCoro::Task<> RefreshInfoPage::selectInfo(QList<RefreshContentPtr> entries) {
  QPointer<RefreshInfoPage> self(this);
  try {
    if (entries.isEmpty()) {
      Loading::toast(QStringLiteral("请选择设备"));
      co_return;
    }
    TemplateActions::clearAllTicks();
    selectedInfos_.clear();
    InfoPickerOptions o;
    o.onSelect = [self](const QList<InfoPtr>& ticked) {
      if (self) self->selectedInfos_.assign(ticked);
    };
    o.extra = infoHint(int(entries.size()), selectedInfos_);
    const RefreshPtr task = task_;
    std::optional<QList<InfoPtr>> chosen = co_await pickInfos(std::move(o));
    if (!chosen) co_return;
    const QList<InfoPtr>& records = *chosen;
    for (qsizetype i = 0; i < entries.size() && i < records.size(); ++i) {
      // Only a record that filled something has been synchronised.
      if (entries[i]->synchronizationInformation(*records[i]) > 0)
        Loading::toast(QStringLiteral("信息同步成功"));
      else
        Loading::toast(QStringLiteral("没有与模板匹配的信息"));
    }
    saveInBackground(task);
    if (!self) co_return;
    grid_->rebindAll();
    rebuild();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("select info error: "), e);
  }
}

void RefreshInfoPage::editEntry(RefreshContentPtr entry) {
  try {
    if (!entry) return;
    RefreshContentPtr copy = RefreshContent::fromJson(entry->toJson());
    QPointer<RefreshInfoPage> self(this);
    auto* dialog = new EditRefreshContent(
        copy,
        [self, entry](const RefreshContentPtr& edited) {
          if (self) self->adoptEdited(entry, edited);
        },
        task_->deviceType);
    Shell::openOnRoot(dialog);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("edit entry error: "), e);
  }
}

void RefreshInfoPage::adoptEdited(const RefreshContentPtr& entry, const RefreshContentPtr& edited) {
  if (edited->template_)
    for (const BlockPtr& b : edited->template_->blocks) b->selected.set(false);
  entry->template_ = edited->template_;
  saveInBackground(task_);
  grid_->rebindAll();
  rebuild();
}

void RefreshInfoPage::openDeleteDialog() {
  auto* dialog = new ConfirmDialog(QStringLiteral("删除设备"), QStringLiteral("确定要删除选中的设备吗？"),
                                   [page = QPointer<RefreshInfoPage>(this)] { return deleteFrom(page); });
  Shell::openOnRoot(dialog);
}

QCoro::Task<bool> RefreshInfoPage::deleteSelected() {
  QPointer<RefreshInfoPage> self(this);
  const RefreshPtr task = task_;
  Loading::show(QStringLiteral("删除中..."));
  // Every ticked entry goes, also those the search hides; they come back if the task cannot be stored.
  const QList<RefreshContentPtr> before = task->contents;
  try {
    task->contents.removeIf([](const RefreshContentPtr& e) { return e->checked.value(); });
    co_await task->save();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("delete entries error: "), e);
    task->contents = before;
    Loading::toast(QStringLiteral("删除失败"));
  }
  Loading::dismissBusy();
  if (self) {
    watchEntries();
    rebuild();
  }
  co_return true;
}

void RefreshInfoPage::refreshDevice() {
  try {
    if (selected_.isEmpty()) return;
    auto* dialog = new RefreshDeviceDialog(task_, selected_);
    Shell::openOnRoot(dialog);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("refresh dialog error: "), e);
  }
}

// -------------------------------------------------------------------------------------- keyboard

QList<QWidget*> RefreshInfoPage::focusChain() const {
  // Reading order: the app bar, the select-all box, the cards row by row, the floating bar.
  QList<QWidget*> chain;
  for (QWidget* w : appBar_->findChildren<QWidget*>())
    if (w->focusPolicy() & Qt::TabFocus) chain << w;
  chain << header_->box();
  for (int row = 0; row < visible_.size(); ++row)
    if (EntryCard* c = cardFor(row)) chain << c->focusOrder();
  for (QWidget* w : bar_->findChildren<QWidget*>())
    if (w->focusPolicy() & Qt::TabFocus) chain << w;
  return chain;
}

bool RefreshInfoPage::focusNextPrevChild(bool next) {
  QWidget* current = QApplication::focusWidget();
  const int row = grid_->rowOf(current);
  if (row >= 0) {
    // Leaving the last card in view: bring the next line in first, so its cards exist.
    const int step = next ? 1 : -1;
    EntryCard* card = cardFor(row);
    const QList<QWidget*> own = card ? card->focusOrder() : QList<QWidget*>();
    const bool atEdge = !own.isEmpty() && current == (next ? own.last() : own.first());
    const int target = row + step;
    if (atEdge && target >= 0 && target < visible_.size()) {
      grid_->ensureRowVisible(target);
      if (EntryCard* neighbour = cardFor(target)) {
        const QList<QWidget*> theirs = neighbour->focusOrder();
        for (int i = 0; i < theirs.size(); ++i) {
          QWidget* w = theirs[next ? i : int(theirs.size()) - 1 - i];
          if (w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
          }
        }
      }
    }
  }
  const QList<QWidget*> chain = focusChain();
  const int at = int(chain.indexOf(current));
  if (at < 0) return QWidget::focusNextPrevChild(next);
  for (int i = at + (next ? 1 : -1); i >= 0 && i < chain.size(); i += next ? 1 : -1) {
    QWidget* w = chain[i];
    if (w->isVisibleTo(this) && w->isEnabled()) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return QWidget::focusNextPrevChild(next);
}

void RefreshInfoPage::focusChanged(QWidget* now) {
  // A card reached by the keyboard is brought wholly into view.
  const int row = grid_->rowOf(now);
  if (row >= 0) grid_->ensureRowVisible(row);
}
