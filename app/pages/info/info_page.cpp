/*
 * Builds the page's widgets around one shared InfoPageState and wires them in a loop: the search
 * field, folder column and ticks change the state, and the state's signals make refresh() redraw
 * the header, the batch bar and the choice between grid and empty view. Cards reach back through
 * the CardHost methods, which lead to the side editor, a dialog or a direct change of the star.
 * Dialogs share ownership of the state, so work they start can outlive the page. The file also
 * takes over Tab handling, because cards exist for just part of the list and their focus chain
 * need not follow the row order.
 */
#include "info_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "add_info_dialog.h"
#include "card_grid_view.h"
#include "end_drawer.h"
#include "global_back.h"
#include "import_excel_dialog.h"
#include "info_actions.h"
#include "info_list_model.h"
#include "info_style.h"
#include "widgets/batch_bar.h"
#include "widgets/confirm_dialog.h"
#include "widgets/empty_state.h"
#include "widgets/folder_column.h"
#include "widgets/move_folder_dialog.h"
#include "widgets/search_field.h"
#include "widgets/select_all_header.h"

namespace info_pages {

namespace {

// Covers the page while the side editor is open: a dimmed backdrop (a click on it closes the
// editor) and the editor at the right edge.
class DrawerHost : public QWidget {
 public:
  DrawerHost(QWidget* page, std::function<void()> onDismiss) : QWidget(page), onDismiss_(std::move(onDismiss)) {
    setObjectName(QStringLiteral("drawerHost"));
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Alpha 138 of 255 is about 54 percent black, so the page stays visible underneath.
    p.fillRect(rect(), QColor(0, 0, 0, 138));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) onDismiss_();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) onDismiss_();
    else QWidget::keyPressEvent(e);
  }

 private:
  std::function<void()> onDismiss_;
};

}  // namespace

// The callback moves into the state first, and picker mode is then read back from there, so page
// and state cannot disagree about it.
InfoPage::InfoPage(InfoPageState::OnSelect onSelect, QWidget* parent)
    : QWidget(parent), state_(std::make_shared<InfoPageState>(std::move(onSelect))) {
  setObjectName(QStringLiteral("infoPage"));
  const bool picker = state_->isPicker();
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(16, 8, 16, 8);
  l->setSpacing(8);

  // App bar.
  auto* bar = new QHBoxLayout;
  bar->setSpacing(12);
  auto* title = new QLabel(QStringLiteral("我的信息"));
  title->setObjectName(QStringLiteral("pageTitle"));
  QFont tf = title->font();
  tf.setPixelSize(24);
  title->setFont(tf);
  bar->addWidget(title);
  bar->addStretch(1);
  import_ = button(QStringLiteral("导入Excel"), "importExcel", ButtonKind::text, icons::upload);
  connect(import_, &QPushButton::clicked, this, [this] { openImportDialog(); });
  bar->addWidget(import_);
  search_ = new SearchField(QStringLiteral("搜索信息"));
  search_->setFixedWidth(260);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->searchText.set(t); });
  bar->addWidget(search_);
  if (!picker) {
    // The layout already puts its own 12 px between the search field and the button, so a spacer
    // of 20 - 12 = 8 px brings the gap to 20.
    bar->addSpacing(20 - bar->spacing());
    create_ = button(QStringLiteral("创建信息"), "createInfo", ButtonKind::tonal, icons::add);
    create_->setMinimumHeight(44);
    connect(create_, &QPushButton::clicked, this, [this] { openAddDialog(); });
    bar->addWidget(create_);
  }
  l->addLayout(bar);

  // Body: folder column, divider, grid.
  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  FolderColumn::Options o;
  o.type = FolderType::info;
  o.texts = FolderColumnTexts::records();
  // The column works on the state's own filter objects, so no handler here has to copy a chosen
  // folder across.
  o.folderId = &state_->currentFolderId;
  o.favoritesOnly = &state_->favoritesOnly;
  o.counts = [s = state_.get()] { return s->counts(); };
  o.openDialog = [](QDialog* d) { openDialog(d); };
  o.menuEntryHeight = 48;
  folders_ = new FolderColumn(std::move(o));
  body->addWidget(folders_);
  auto* line = new QVBoxLayout;
  line->setContentsMargins(0, 0, 0, 30);
  line->addWidget(divider(Qt::Vertical));
  body->addLayout(line);
  body->addSpacing(10);

  stack_ = new QStackedWidget;
  auto* empty = new EmptyState(QStringLiteral("assets/svg/empty_info.svg"), 230, QStringLiteral("暂无信息"),
                               QStringLiteral("点击右上角按钮创建信息"));
  empty->setObjectName(QStringLiteral("emptyInfo"));
  // Added first and therefore index 0, with the grid page as index 1. refresh() switches by these
  // numbers, so the order of the two addWidget() calls matters.
  stack_->addWidget(empty);
  gridPage_ = new QWidget;
  gridPage_->setObjectName(QStringLiteral("gridPage"));
  auto* gl = new QVBoxLayout(gridPage_);
  gl->setContentsMargins(0, 0, 0, 0);
  gl->setSpacing(6);
  gl->addWidget(divider());
  header_ = new SelectAllHeader(QStringLiteral("个信息"), MixedClick::untickAll);
  // The header asks and the state decides: ticking the shown records fires ticksChanged, and
  // refresh() then writes the new counts back into the header.
  header_->toggleRequested.connect(header_, [this](bool tick) { state_->setShownTicked(tick); });
  gl->addWidget(header_);
  model_ = new InfoListModel(state_, this);
  // The first callback builds a card with this page as its host, the second binds a card to the
  // record of a row. The static casts rely on the first callback making nothing but InfoCard.
  grid_ = new CardGridView([this](QWidget* parent) { return static_cast<QWidget*>(new InfoCard(this, parent)); },
                           [this](QWidget* card, int row) { static_cast<InfoCard*>(card)->bind(model_->infoAt(row)); });
  grid_->setObjectName(QStringLiteral("infoGrid"));
  grid_->setGeometryRule(260, 10, 0.9009009009009008);
  grid_->setModel(model_);
  // After the grid's own handler, which starts a new list at the top.
  gridFilter_ = currentFilter();
  // Qt runs slots in the order they were connected, so both connections must stay below
  // setModel(). The position is read before the reset, because by the time modelReset arrives here
  // the grid has already gone to the top.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { keptScroll_ = grid_->verticalScrollBar()->value(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    const Filter now = currentFilter();
    // An unchanged filter means the records themselves changed: a list scrolled to 400 returns to
    // 400, or to the new maximum if it became shorter. Switching from no folder to a folder makes
    // the filters differ, and the list stays at the top.
    if (now == gridFilter_) grid_->verticalScrollBar()->setValue(keptScroll_);
    gridFilter_ = now;
  });
  gl->addWidget(grid_, 1);
  stack_->addWidget(gridPage_);
  body->addWidget(stack_, 1);
  l->addLayout(body, 1);

  if (!picker) {
    // The callbacks look up the ticked records when they run, not when the bar is built, so they
    // act on the ticks as they are at that moment.
    QList<BatchAction> actions{
        {QStringLiteral("batchMove"), QStringLiteral("移动文件夹"), icons::folderOutlined, {},
         [this] { openMoveDialog(state_->tickedShown()); }},
        {QStringLiteral("batchDelete"), QStringLiteral("删除信息"), icons::deleteIcon, QColor(244, 67, 54, 153),
         [this] { openBatchDeleteDialog(); }},
        {QStringLiteral("batchFavorite"), QStringLiteral("收藏"), icons::star, QColor(255, 215, 64, 128),
         [this] { setFavorites(state_, state_->tickedShown(), true); }},
        {QStringLiteral("batchUnfavorite"), QStringLiteral("取消收藏"), icons::starBorder, QColor(158, 158, 158, 128),
         [this] { setFavorites(state_, state_->tickedShown(), false); }},
        {QStringLiteral("batchClear"), QStringLiteral("取消选择"), icons::cancel, {}, [this] { state_->clearShownTicks(); },
         QColor(158, 158, 158)},
    };
    // A child of the grid page but not in its layout, so the bar floats over the cards and
    // disappears with the grid when the empty view is shown.
    bar_ = new BatchBar(std::move(actions), gridPage_);
    // Room below the last line, so scrolled to the end no card lies under the bar.
    grid_->setBottomSpace(BatchBar::kHeight + BatchBar::kShownGap + 10);
  }

  // Also outside the layout: placeDrawer() gives the backdrop and the editor their geometry on
  // every resize and again on opening.
  drawerHost_ = new DrawerHost(this, [this] { closeDrawer(); });
  drawer_ = new EndDrawer(state_, drawerHost_);
  drawer_->closeRequested.connect(this, [this] { closeDrawer(); });
  // Escape leaves the drawer like a click beside it (the copy being edited is dropped), once the
  // global back has closed nothing: the shell's back takes every Escape before the widgets see it.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), drawer_, this, [this] {
    if (GlobalBack* back = GlobalBack::installed(); back && back->back()) return;
    closeDrawer();
  });
  // Limits the shortcut to focus inside the editor, so Escape pressed elsewhere on the page does
  // not trigger it. openDrawer() puts the focus in the title field, which makes it work from the
  // start.
  escape->setContext(Qt::WidgetWithChildrenShortcut);

  state_->shownChanged.connect(this, [this] { refresh(); });
  state_->ticksChanged.connect(this, [this] { refresh(); });
  // The folder counts depend on the records and not on the filters, so they follow changes inside
  // records and changes of the list, but not shownChanged.
  state_->recordsChanged.connect(this, [this] { folders_->recount(); });
  state_->infos.changed.connect(this, [this] { folders_->recount(); });
  // The state built its first shown list in its constructor, before anything here was connected,
  // so the first display has to be filled in by hand.
  refresh();
}

InfoPage::~InfoPage() = default;

InfoPage::Filter InfoPage::currentFilter() const {
  return {state_->searchText(), state_->currentFolderId(), state_->favoritesOnly()};
}

void InfoPage::refresh() {
  const bool any = !state_->shown().isEmpty();
  stack_->setCurrentIndex(any ? 1 : 0);
  header_->setCounts(int(state_->shown().size()), state_->shownTickedCount());
  // Pickers have no bar. The test uses the shown ticks: with three records ticked but none of them
  // in the chosen folder, the bar is hidden, as its actions would find nothing to work on.
  if (bar_) bar_->setShown(state_->shownTickedCount() > 0);
}

InfoCard* InfoPage::cardFor(int row) const { return static_cast<InfoCard*>(grid_->cardFor(row)); }

void InfoPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeDrawer();
}

void InfoPage::placeDrawer() {
  drawerHost_->setGeometry(rect());
  drawer_->setGeometry(width() - EndDrawer::kWidth, 0, EndDrawer::kWidth, height());
}

namespace {

// The next widget along the window's focus chain that Tab may reach and that passes `accept`; null
// after a whole turn.
template <typename Accept>
QWidget* stepChain(QWidget* from, bool next, Accept accept) {
  // The chain is a ring through the whole window and includes widgets on hidden stack pages, hence
  // the visibility test. Coming back to `from` ends the walk, and `from` itself is never offered
  // as a result.
  for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
       w = next ? w->nextInFocusChain() : w->previousInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && accept(w)) return w;
  return nullptr;
}

}  // namespace

int InfoPage::edgeRowInView(bool first) const {
  int edge = -1;
  // The viewport's children are not kept in row order, so all of them are compared: cards for rows
  // 7, 5 and 6 give 5 for the first and 7 for the last. Hidden cards and cards without a row do
  // not count.
  for (QObject* o : grid_->viewport()->children()) {
    auto* card = dynamic_cast<InfoCard*>(o);
    if (!card || card->isHidden()) continue;
    const int row = grid_->rowOf(card);
    if (row >= 0 && (edge < 0 || (first ? row < edge : row > edge))) edge = row;
  }
  return edge;
}

// Returning true tells Qt that the key has been dealt with. The cases go from narrow to wide: the
// open editor, a move within or between cards, a move into the cards from outside, and finally
// Qt's own order.
bool InfoPage::focusNextPrevChild(bool next) {
  QWidget* current = QApplication::focusWidget();
  // Not a key: the focus leaves a widget being hidden (the side editor, a card scrolled away).
  if (!current || !isAncestorOf(current) || !current->isVisible()) return QWidget::focusNextPrevChild(next);
  auto focus = [next](QWidget* w) {
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  };
  if (isDrawerOpen()) {
    // The walk goes round the whole window, so Tab on the editor's last control skips everything
    // outside and comes back to its first.
    if (QWidget* w = stepChain(current, next, [this](QWidget* w) { return drawer_->isAncestorOf(w); })) return focus(w);
    // With no other stop in the editor the key is used up and the focus stays put. Qt's default
    // would carry it to the page under the backdrop.
    return true;
  }
  // A card's control of `row`, its first or its last, with the card wholly in view.
  auto enter = [this](int row, bool first) -> QWidget* {
    // Scrolling must come before the lookup, since a row out of view has no card to find. The
    // lambda returns null when there is still no card or the card has nothing to focus.
    grid_->ensureRowVisible(row);
    const InfoCard* card = cardFor(row);
    const QList<QWidget*> order = card ? card->focusOrder() : QList<QWidget*>();
    return order.isEmpty() ? nullptr : first ? order.first() : order.last();
  };
  QWidget* cards = grid_->viewport();
  const int row = grid_->rowOf(current);
  if (row >= 0) {
    const QList<QWidget*> order = cardFor(row)->focusOrder();
    // With the order star, menu: Tab on the star gives 0 + 1 = 1, the menu; Tab on the menu gives
    // 2, past the end, so the next record is tried. The contains() test matters because a control
    // missing from the order has index -1, which Tab would turn into a valid 0.
    const int to = int(order.indexOf(current)) + (next ? 1 : -1);
    if (order.contains(current) && to >= 0 && to < order.size()) {
      grid_->ensureRowVisible(row);
      return focus(order[to]);
    }
    // Tab from row 4 enters row 5 at its first control, Shift+Tab enters row 3 at its last, so
    // going back retraces the same stops.
    const int target = row + (next ? 1 : -1);
    if (target >= 0 && target < state_->shown().size())
      if (QWidget* w = enter(target, next)) return focus(w);
    // Past the first or the last record: on to what lies beyond the cards.
    if (QWidget* w = stepChain(current, next, [cards](QWidget* w) { return !cards->isAncestorOf(w); })) return focus(w);
    return QWidget::focusNextPrevChild(next);
  }
  // Coming into the cards: forwards at the first one in view, backwards at the last one.
  QWidget* ahead = stepChain(current, next, [](QWidget*) { return true; });
  // `ahead` is used just to learn that the next stop lies among the cards. The chain may name a
  // card in the middle of the view, so the row at the edge is chosen instead.
  if (ahead && cards->isAncestorOf(ahead))
    if (const int edge = edgeRowInView(next); edge >= 0)
      if (QWidget* w = enter(edge, next)) return focus(w);
  return QWidget::focusNextPrevChild(next);
}

void InfoPage::openDrawer(const InfoPtr& record) {
  // Focus already inside the editor is not remembered. Opening a second record while the editor is
  // open thus keeps the widget that had the focus before the first.
  if (QWidget* f = QApplication::focusWidget(); f && !drawerHost_->isAncestorOf(f)) focusBefore_ = f;
  state_->endDrawerInfo.set(record);
  drawer_->edit(record);
  placeDrawer();
  drawerHost_->show();
  drawerHost_->raise();
  drawer_->titleField()->setFocus();
}

// Harmless when the editor is already closed, as nothing is remembered then. A remembered card
// that was deleted meanwhile reads as null through QPointer, and one that is hidden is left alone.
void InfoPage::closeDrawer() {
  drawerHost_->hide();
  // The keyboard goes back to where it was, a card's menu most often.
  if (focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
  focusBefore_ = nullptr;
}

// isVisible() also requires visible parents, so this is false while the page itself is hidden,
// even if the editor was left open.
bool InfoPage::isDrawerOpen() const { return drawerHost_->isVisible(); }

QDialog* InfoPage::openImportDialog() {
  auto* d = new ImportExcelDialog(state_);
  openDialog(d);
  return d;
}

QDialog* InfoPage::openAddDialog() {
  // The dialog passes its record to this callback, which continues in the side editor.
  auto* d = new AddInfoDialog(state_, [this](InfoPtr record) { openDrawer(record); });
  openDialog(d);
  return d;
}

namespace {
// Drops the result of moveInfos() to fit the dialog's callback. The parameters are taken by value
// so that the coroutine frame keeps the state and the records alive while it is suspended.
QCoro::Task<> moveInto(StatePtr state, QList<InfoPtr> records, std::optional<QString> folderId) {
  co_await moveInfos(state, records, folderId);
}
}  // namespace

QDialog* InfoPage::openMoveDialog(QList<InfoPtr> records) {
  if (records.isEmpty()) return nullptr;
  // The first record's folder stands for the whole selection: for records from folders A and B, in
  // that order, the dialog is given A.
  const std::optional<QString> first = records.first()->folderId();
  auto* d = new MoveFolderDialog(FolderType::info, first, QStringLiteral("全部信息"),
                                 [s = state_, records](std::optional<QString> folderId) { return moveInto(s, records, folderId); });
  openDialog(d);
  return d;
}

namespace {
QCoro::Task<bool> deleteOneAndClose(StatePtr state, InfoPtr info) {
  co_await deleteInfo(state, info);
  co_return true;  // the dialog closes whatever the outcome
}
QCoro::Task<bool> deleteTickedAndClose(StatePtr state) {
  // The ticked records are collected when the user confirms, unlike the move dialog, which holds
  // the list it was opened with.
  co_await deleteInfos(state, state->tickedShown());
  co_return true;
}
}  // namespace

QDialog* InfoPage::openDeleteDialog(const InfoPtr& record) {
  auto* d = new ConfirmDialog(QStringLiteral("删除信息"), QStringLiteral("确定要删除选中的信息吗？"),
                              [s = state_, record] { return deleteOneAndClose(s, record); });
  d->setObjectName(QStringLiteral("deleteInfoDialog"));
  openDialog(d);
  return d;
}

QDialog* InfoPage::openBatchDeleteDialog() {
  auto* d = new ConfirmDialog(QStringLiteral("删除信息"), QStringLiteral("确定要删除选中的信息吗？"),
                              [s = state_] { return deleteTickedAndClose(s); });
  d->setObjectName(QStringLiteral("batchDeleteDialog"));
  openDialog(d);
  return d;
}

// Card requests reuse the page's own entry points. Moving one record is the batch move with a list
// of one, while the star changes without a dialog.
void InfoPage::editInfo(const InfoPtr& info) { openDrawer(info); }
void InfoPage::moveInfo(const InfoPtr& info) { openMoveDialog({info}); }
void InfoPage::removeInfo(const InfoPtr& info) { openDeleteDialog(info); }
void InfoPage::toggleStar(const InfoPtr& info) { toggleFavorite(state_, info); }

}  // namespace info_pages
