/*
 * Assembles the template page, or its picker form, around one TemplateGridModel over the service's
 * list. Search text, folder, favourites mark and category are observables; a change to one of
 * them, or to the size tab, runs applyFilter, which gathers them into one filter for the model.
 * The model's signals then run syncSelection, which brings header, batch bar and empty tile in
 * line with its counts. Card and batch actions go to TemplateActions, directly or after a dialog,
 * and their effects return through the model.
 */
#include "template_page.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "add_template_dialog.h"
#include "services/template_service.h"
#include "shell_setup.h"
#include "size_tabs.h"
#include "template_actions.h"
#include "template_grid_model.h"
#include "template_grid_view.h"
#include "thumbnail_cache.h"
#include "values/tables.h"
#include "widgets/batch_bar.h"
#include "widgets/confirm_dialog.h"
#include "widgets/empty_state.h"
#include "widgets/folder_column.h"
#include "widgets/move_folder_dialog.h"
#include "widgets/select_all_header.h"
#include "widgets/style.h"

namespace {

const QColor kIcon(0x44, 0x47, 0x4e);

// The dialog closes once the flow ends, whatever its outcome.
QCoro::Task<bool> deleteThenClose(TemplatePtr t) {
  co_await TemplateActions::deleteOne(std::move(t));
  co_return true;
}
// The list is a parameter by value, as in the other two flows, so the coroutine keeps its own copy
// while suspended and doesn't depend on the dialog's callback living on.
QCoro::Task<bool> deleteManyThenClose(QList<TemplatePtr> ts) {
  co_await TemplateActions::deleteMany(std::move(ts));
  co_return true;
}
QCoro::Task<> moveThenClose(QList<TemplatePtr> ts, std::optional<QString> folder) {
  co_await TemplateActions::moveTo(std::move(ts), std::move(folder));
}

void openDialog(QDialog* d) { Shell::openOnRoot(d); }

}  // namespace

// The order matters: the cache and the model exist before buildGridArea hands both to the grid,
// and the first applyFilter comes last because it needs the tabs, chips, header, stack and grid.
TemplatePage::TemplatePage(std::optional<DeviceType> deviceType, QWidget* parent)
    : QWidget(parent), deviceType_(deviceType), cache_(std::make_unique<ThumbnailCache>()) {
  setObjectName(isPicker() ? "templatePicker" : "templatePage");
  // A plain QWidget subclass paints a style sheet background only with this attribute. The sheet
  // selects by object name, so the name is set first and the children don't inherit the colour.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#%1 { background: #f2f2f4; }").arg(objectName()));
  model_ = new TemplateGridModel(TemplateService::to().templates, this);

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  buildTop(l);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  FolderColumn::Options o;
  o.type = FolderType::template_;
  o.texts = FolderColumnTexts::templates();
  // The column gets pointers to the page's own observables, the same ones subscribed to below, so
  // a change made through them runs applyFilter.
  o.folderId = &folderId;
  o.favoritesOnly = &favoritesOnly;
  // Counts over the service's whole list, not the filtered one, so searching or changing tab
  // leaves the folder numbers alone.
  o.counts = [] {
    return FolderCounts::tally(TemplateService::to().templates.items(),
                               [](const TemplatePtr& t) { return t->isFavorite(); },
                               [](const TemplatePtr& t) { return t->folderId(); });
  };
  o.openDialog = openDialog;
  column_ = new FolderColumn(std::move(o));
  body->addWidget(column_);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::VLine);
  divider->setStyleSheet("color: #e0e0e0;");
  body->addWidget(divider);
  body->addWidget(buildGridArea(), 1);
  l->addLayout(body, 1);

  // These four hold what the user filters by. The size tab is the fifth part of the filter and is
  // connected in buildGridArea.
  for (Signal<>* s : {&searchText.changed, &folderId.changed, &favoritesOnly.changed, &category.changed})
    subs_.push_back(s->subscribe([this] { applyFilter(); }));
  model_->ticksChanged.connect(this, [this] { syncSelection(); });
  // Ticks don't affect the folder counts, so only itemsChanged leads to a recount.
  model_->itemsChanged.connect(this, [this] { column_->recount(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { syncSelection(); });
  applyFilter();
  syncSelection();
}

// Defined here, where ThumbnailCache is a complete type, as deleting it through the unique_ptr
// requires.
TemplatePage::~TemplatePage() = default;

void TemplatePage::buildTop(QVBoxLayout* l) {
  auto* top = new QHBoxLayout;
  top->setContentsMargins(20, 12, 20, 12);
  top->setSpacing(0);
  auto* title = new QLabel(QStringLiteral("我的模板"));
  title->setObjectName("pageTitle");
  const TextStyle& ts = style::theme().appBarTitle;
  title->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                           .arg(style::rgb(ts.color).name())
                           .arg(ts.fontSize)
                           .arg(ts.fontWeight));
  top->addWidget(title);
  top->addStretch(1);

  search_ = new QLineEdit;
  search_->setObjectName("searchField");
  search_->setPlaceholderText(QStringLiteral("搜索模板"));
  search_->setAccessibleName(QStringLiteral("搜索模板"));
  search_->setFixedSize(260, 40);
  // The search icon is a picture, not a control.
  auto* searchIcon = new QLabel(search_);
  searchIcon->setPixmap(style::iconPixmap(icons::search, 20, QColor(0x75, 0x75, 0x75)));
  // The icon is a child laid over the field from x = 10 to 30; the text margin of 30 below keeps
  // typed text clear of it, and mouse events pass through it to the field.
  searchIcon->setGeometry(10, 10, 20, 20);
  searchIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  search_->setTextMargins(30, 0, 0, 0);
  search_->setStyleSheet("QLineEdit { border: 1px solid #9e9e9e; border-radius: 4px; padding: 0 6px; background: white; }"
                         "QLineEdit:focus { border: 2px solid palette(highlight); }");
  // textChanged also fires when the text is set by code, so the filter follows the field either
  // way, one step per edit.
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { searchText.set(t); });
  top->addWidget(search_);

  // The picker only chooses among existing templates, so it has no create button.
  if (!isPicker()) {
    top->addSpacing(20);
    create_ = new QPushButton(QStringLiteral("创建模板"));
    create_->setObjectName("createTemplateButton");
    create_->setCursor(Qt::PointingHandCursor);
    create_->setFixedHeight(40);
    // The colours are read inside the callback, not once outside it, so running it again picks up
    // the scheme in force by then.
    style::followTheme(create_, [b = create_] {
      const ColorScheme& cs = style::theme().colorScheme;
      b->setIcon(style::icon(icons::add, 20, style::rgb(cs.onPrimaryContainer)));
      b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px; padding: 0 16px; }"
                                      "QPushButton:hover, QPushButton:focus { background: %3; }")
                           .arg(style::rgb(cs.primaryContainer).name(), style::rgb(cs.onPrimaryContainer).name(),
                                style::rgb(cs.primaryContainer).darker(108).name()));
    });
    connect(create_, &QPushButton::clicked, this, [this] { openAddDialog(); });
    top->addWidget(create_);
  }
  l->addLayout(top);
}

QWidget* TemplatePage::buildGridArea() {
  auto* area = new QWidget;
  area->setObjectName("gridArea");
  auto* l = new QVBoxLayout(area);
  l->setContentsMargins(10, 0, 10, 0);
  l->setSpacing(6);

  // The picker gets a single tab, for its own device type. Otherwise the first tab carries no
  // device type and one tab follows for each value of DeviceType.
  QList<std::optional<DeviceType>> types;
  if (isPicker()) {
    types << deviceType_;
  } else {
    types << std::nullopt;
    for (DeviceType t : DeviceType::values()) types << std::optional<DeviceType>(t);
  }
  tabs_ = new SizeTabs(types);
  tabs_->currentChanged.connect(this, [this](int) { applyFilter(); });
  l->addWidget(tabs_);

  auto* chipsRow = new QHBoxLayout;
  chipsRow->setSpacing(8);
  auto* filterIcon = new QLabel;
  filterIcon->setPixmap(style::iconPixmap(icons::filter, 18, kIcon));
  chipsRow->addWidget(filterIcon);
  chipsRow->addWidget(new QLabel(QStringLiteral("分类筛选：")));
  for (const QString& c : categories()) {
    auto* chip = new QPushButton(c);
    chip->setObjectName(QStringLiteral("categoryChip"));
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    style::followTheme(chip, [chip] {
      const ColorScheme& cs = style::theme().colorScheme;
      chip->setStyleSheet(
          QStringLiteral("QPushButton { border: 1px solid #9e9e9e; border-radius: 8px; padding: 4px 12px; background: white; color: #1d1b20; }"
                         "QPushButton:checked { background: %1; border-color: %1; color: %2; }"
                         "QPushButton:hover, QPushButton:focus { border-color: %3; }")
              .arg(style::rgb(cs.secondaryContainer).name(), style::rgb(cs.onPrimaryContainer).name(),
                   style::rgb(cs.primary).name()));
    });
    // Uses clicked, which setChecked doesn't emit, so applyFilter can set the chips without coming
    // back here. Clicking a checked chip arrives with on = false and takes the category off again.
    connect(chip, &QPushButton::clicked, this, [this, c](bool on) { category.set(on ? c : QString()); });
    chipsRow->addWidget(chip);
    chips_ << chip;
  }
  chipsRow->addStretch(1);
  l->addLayout(chipsRow);

  header_ = new SelectAllHeader(QStringLiteral("个模板"), kTemplateSelection.mixedClick);
  header_->setBoxShown(!isPicker());
  // Acts on the listed templates only; ticks outside the current filter stay as they are.
  header_->toggleRequested.connect(this, [this](bool tick) { TemplateActions::setTicks(model_->listed(), tick); });
  l->addWidget(header_);

  stack_ = new QStackedWidget;
  CardActions actions;
  // The result is dropped on purpose: nothing here waits for it, and the star is redrawn when the
  // model reports the change.
  actions.star = [](TemplatePtr t) { (void)TemplateActions::toggleFavorite(std::move(t)); };
  const bool picker = isPicker();
  actions.tick = [picker](TemplatePtr t) { TemplateActions::toggleTick(t, picker); };
  // The editor is given what editableCopy returns, not the template the grid shows.
  actions.edit = [](TemplatePtr t) { TemplateActions::openEditor(TemplateActions::editableCopy(t)); };
  actions.move = [this](TemplatePtr t) { openMoveDialog({t}); };
  // The menu's way into ticking: once this template is ticked, the cards swap their menu buttons
  // for tick boxes and the batch bar appears.
  actions.select = [](TemplatePtr t) { t->checked.set(true); };
  actions.remove = [this](TemplatePtr t) { openDeleteDialog(t); };
  grid_ = new TemplateGridView(model_, cache_.get(), picker, std::move(actions));
  // The grid must stay at index 0 and the empty tile at 1; syncSelection and showsEmptyTile use
  // these numbers.
  stack_->addWidget(grid_);
  auto* empty = new EmptyState(QStringLiteral("assets/svg/empty_template.svg"), 230, QStringLiteral("暂无模板"),
                               QStringLiteral("点击右上角按钮创建模板"));
  empty->setObjectName("emptyTemplate");
  stack_->addWidget(empty);
  l->addWidget(stack_, 1);

  // In the picker no bar is created, which is why syncSelection tests bar_ first.
  if (!picker) {
    // The move and favourite entries ask for the ticked templates when clicked, not when the bar
    // is built, and take only those within the filter.
    QList<BatchAction> batch{
        {"batchMove", QStringLiteral("移动文件夹"), icons::folderMove, {}, [this] { openMoveDialog(model_->tickedOfListed()); }},
        {"batchDelete", QStringLiteral("删除模板"), icons::deleteIcon, QColor(244, 67, 54, 153),
         [this] { openBatchDeleteDialog(); }},
        {"batchFavorite", QStringLiteral("收藏"), icons::star, QColor(255, 255, 0, 128),
         [this] { (void)TemplateActions::setFavorite(model_->tickedOfListed(), true); }},
        {"batchUnfavorite", QStringLiteral("取消收藏"), icons::starBorder, QColor(158, 158, 158, 128),
         [this] { (void)TemplateActions::setFavorite(model_->tickedOfListed(), false); }},
        {"batchClear", QStringLiteral("取消选择"), icons::cancel, {},
         [this] { TemplateActions::setTicks(model_->listed(), false); }, QColor(158, 158, 158)},
    };
    bar_ = new BatchBar(std::move(batch), area);
  }
  return area;
}

// Finds a chip by its label, the same text applyFilter compares with the category; null if no chip
// has it.
QAbstractButton* TemplatePage::chip(const QString& c) const {
  for (QAbstractButton* b : chips_)
    if (b->text() == c) return b;
  return nullptr;
}

bool TemplatePage::showsEmptyTile() const { return stack_->currentIndex() == 1; }

void TemplatePage::applyFilter() {
  TemplateFilter f;
  f.favoritesOnly = favoritesOnly();
  f.folderId = folderId();
  f.search = searchText();
  f.category = category();
  f.size = tabs_->currentType();
  // Setting all chips from the one category keeps at most one checked: when a click moves the
  // category from one label to another, the old chip is unchecked here.
  for (QAbstractButton* b : chips_) b->setChecked(b->text() == f.category);
  model_->setFilter(f);
  syncSelection();
}

// Works everything out afresh from the model's counts, so calling it again changes nothing. With
// 12 listed and 3 of them ticked, the grid, the header and the bar all show. With none listed the
// empty tile takes over and header and bar hide, even if templates outside the filter are ticked.
void TemplatePage::syncSelection() {
  const int listed = model_->rowCount();
  const int ticked = model_->tickedListed();
  stack_->setCurrentIndex(listed == 0 ? 1 : 0);
  header_->setVisible(listed > 0);
  header_->setCounts(listed, ticked);
  if (bar_) bar_->setShown(listed > 0 && ticked > 0);
  grid_->viewport()->update();
}

QDialog* TemplatePage::openAddDialog() {
  // Passes the folder and favourites choice as they are at this moment.
  auto* d = new AddTemplateDialog(folderId(), favoritesOnly(), this);
  openDialog(d);
  return d;
}

QDialog* TemplatePage::openDeleteDialog(const TemplatePtr& t) {
  auto* d = new ConfirmDialog(QStringLiteral("删除模板"), QStringLiteral("确定删除该模板吗？"),
                              [t] { return deleteThenClose(t); }, this);
  d->setObjectName("deleteTemplateDialog");
  openDialog(d);
  return d;
}

QDialog* TemplatePage::openBatchDeleteDialog() {
  // Taken when the dialog opens, so ticks that change while it is up don't alter which templates
  // are deleted.
  const QList<TemplatePtr> ticked = model_->tickedOfListed();
  auto* d = new ConfirmDialog(QStringLiteral("删除模板"), QStringLiteral("确定要删除选中的模板吗？"),
                              [ticked] { return deleteManyThenClose(ticked); }, this);
  d->setObjectName("batchDeleteDialog");
  openDialog(d);
  return d;
}

QDialog* TemplatePage::openMoveDialog(const QList<TemplatePtr>& ts) {
  // first() below needs at least one template, so callers must expect null when nothing is ticked.
  if (ts.isEmpty()) return nullptr;
  // Templates from several folders can be moved together, but the dialog takes one current folder,
  // that of the first: with one from A and then one from B, it is given A.
  auto* d = new MoveFolderDialog(FolderType::template_, ts.first()->folderId(), QStringLiteral("全部模板"),
                                 [ts](std::optional<QString> folder) { return moveThenClose(ts, std::move(folder)); }, this);
  openDialog(d);
  return d;
}
