/*
 * Runs the emoji sheet: a grid page with a category bar and a search page with a row of results,
 * stacked in one layout. The constructor picks a catalogue, at once or after checkSlice has worked
 * through the font check, and build() then creates the widgets. Methods that can run before that
 * test their widgets for null. Both pages lead to openSkinTones and select, which stores the
 * recent emoji and hands a layer to close_. An index into shown_ is at once a grid section and a
 * bar tab, and current_ holds the active one.
 */
#include "pictavo/tools/emoji/emoji_editor.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "pictavo/page/controls.h"
#include "pictavo/page/icons.h"
#include "utils/log.h"

namespace pictavo {

namespace {

constexpr int kCheckSlice = 160;  // emoji checked per turn of the event loop

QToolButton* iconButton(const QString& icon, int size, const QString& name, QRgb colour, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setIcon(pictavo::icon(icon, size, QColor::fromRgba(colour)));
  b->setIconSize(QSize(size, size));
  b->setToolTip(name);
  b->setAccessibleName(name);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setCursor(Qt::PointingHandCursor);
  // Eight pixels on each side of the icon. The radius below is half of this side, which makes the
  // hover background a disc: an icon of 20 gives a 36 px button with radius 18.
  b->setFixedSize(size + 16, size + 16);
  b->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: %1px; }"
                                  "QToolButton:hover, QToolButton:focus { background: rgba(255,255,255,30); }")
                       .arg((size + 16) / 2));
  return b;
}

// The category bar: one icon a tab, the chosen one white on a translucent disc, the others grey.
class CategoryBar : public QTabBar {
 public:
  explicit CategoryBar(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("emojiCategoryBar"));
    setAccessibleName(QStringLiteral("表情分类"));
    setDrawBase(false);
    setExpanding(true);
    setDocumentMode(true);
    // A click does not give the bar focus, only the Tab key does. The focus ring and the keyboard
    // handler in build() depend on that.
    setFocusPolicy(Qt::TabFocus);
    setIconSize(QSize(20, 20));
    setFixedHeight(EmojiEditor::kCategoryBarHeight);
    setStyleSheet(QStringLiteral("QTabBar::tab { background: transparent; border: none; min-width: 30px;"
                                 " height: 46px; padding: 0; }"));
  }

 protected:
  // Paints the tabs entirely by itself; the style sheet above only serves to set their size.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count(); ++i) {
      const QRect r = tabRect(i);
      const bool on = i == currentIndex();
      if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 36));
        p.drawEllipse(QRectF(r.center().x() - 16, r.center().y() - 16, 32, 32));
      }
      // The ring is 36 px across against 32 for the disc, so it stays visible around it.
      if (hasFocus() && i == currentIndex()) {
        p.setPen(QPen(QColor(255, 255, 255, 140), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(r.center().x() - 18, r.center().y() - 18, 36, 36));
      }
      // The On and Off states select between the white and the grey pixmap that categoryIcon puts
      // in.
      const QPixmap pm = tabIcon(i).pixmap(QSize(20, 20), devicePixelRatioF(), QIcon::Normal, on ? QIcon::On : QIcon::Off);
      // QRect::center() rounds down: a tab 31 px wide gives 15 while its middle is 15.5. The added
      // half pixel makes up for that.
      p.drawPixmap(QPointF(r.center().x() - 10 + 0.5, r.center().y() - 10 + 0.5), pm);
    }
  }
};

QIcon categoryIcon(EmojiCategory c) {
  QIcon icon;
  icon.addPixmap(iconPixmap(categoryIconName(c), 20, Qt::white), QIcon::Normal, QIcon::On);
  icon.addPixmap(iconPixmap(categoryIconName(c), 20, QColor(0x9E, 0x9E, 0x9E)), QIcon::Normal, QIcon::Off);
  return icon;
}

}  // namespace

EmojiEditor::EmojiEditor(const PictavoConfigs& configs, Close close, RecentEmojiStorage storage, QWidget* parent)
    : QWidget(parent), configs_(configs), close_(std::move(close)), storage_(std::move(storage)) {
  setObjectName(QStringLiteral("emojiEditor"));
  setFocusPolicy(Qt::NoFocus);
  // There are three ways in: check turned off, check already finished by an earlier editor, or
  // check still to run. Only the last one leaves the constructor without having called build().
  if (!configs_.emojiEditorConfigs.checkPlatformCompatibility) {
    catalogue_ = &EmojiSet::unchecked();
    build();
  } else if (EmojiSet::instance().ready()) {
    catalogue_ = &EmojiSet::instance().catalogue();
    build();
  } else {
    // The first opening checks what the emoji font can draw, a slice at a time, behind the indicator.
    loading_ = new PlatformCircularProgressIndicator(this, Qt::white);
    loading_->setObjectName(QStringLiteral("emojiLoading"));
    loading_->setFixedSize(36, 36);
    loadTimer_.start(0, [this] { checkSlice(); });
  }
}

// Queues itself again after each unfinished slice, so the event loop can paint the indicator and
// handle input in between. With 400 emoji, two calls requeue and the third one builds.
void EmojiEditor::checkSlice() {
  try {
    if (!EmojiSet::instance().checkSome(kCheckSlice)) {
      loadTimer_.start(0, [this] { checkSlice(); });
      return;
    }
    catalogue_ = &EmojiSet::instance().catalogue();
  } catch (const std::exception& e) {
    log::error("emoji set check failed: ", e);
    // A failed check must not leave the sheet on its indicator, so the full set is shown instead.
    catalogue_ = &EmojiSet::unchecked();
  }
  delete loading_;
  // resizeEvent tests this pointer, so it must not keep the deleted indicator's address.
  loading_ = nullptr;
  build();
}

// Must run once per editor, from the constructor or from the last checkSlice. It appends to shown_
// without clearing it and creates the layout, so a second run would double the categories.
void EmojiEditor::build() {
  const EmojiEditorTheme& theme = configs_.imageEditorTheme.emojiEditor;
  const I18nEmojiEditor& texts = configs_.i18n.emojiEditor;

  // The shown categories: the recent ones first when there are any, then every category with emoji.
  QList<Emoji> recent;
  for (const RecentEmoji& r : storage_.load()) {
    Emoji e = r.emoji;
    // The tone mark follows the set, not the stored flag.
    const std::optional<Emoji> known = catalogue_->find(e.emoji);
    // find() answers a tone variant with its base, which does have tones. Comparing the texts
    // keeps a recent waving hand in medium tone from being marked as having a tone row of its own.
    e.hasSkinTone = known && known->emoji == e.emoji && known->hasSkinTone;
    if (e.name.isEmpty() && known) e.name = known->name;
    recent << e;
  }
  if (!recent.isEmpty()) shown_ << CategoryEmoji{EmojiCategory::recent, recent};
  for (const CategoryEmoji& c : catalogue_->categories())
    if (!c.emoji.isEmpty()) shown_ << c;
  current_ = 0;  // the recent category when shown, else the first

  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);

  // ---- the picker view
  auto* picker = new QWidget(this);
  picker->setObjectName(QStringLiteral("emojiPickerView"));
  auto* col = new QVBoxLayout(picker);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* actionBar = new QWidget(picker);
  actionBar->setObjectName(QStringLiteral("emojiActionBar"));
  actionBar->setFixedHeight(kActionBarHeight);
  auto* actions = new QHBoxLayout(actionBar);
  actions->setContentsMargins(4, 0, 4, 0);
  actions->addStretch(1);
  searchButton_ = iconButton(QStringLiteral("search"), 20, texts.search, theme.bottomActionBarButtonIconColor, actionBar);
  searchButton_->setObjectName(QStringLiteral("emojiSearchButton"));
  searchButton_->setVisible(theme.showSearchViewButton);
  connect(searchButton_, &QToolButton::clicked, this, [this] { showSearch(true); });
  actions->addWidget(searchButton_);
  col->addWidget(actionBar);

  gridModel_ = new EmojiListModel(this);
  // The model and the bar are both filled from shown_ in the same order; setActiveCategory and
  // onGridMoved use one index for both.
  gridModel_->setSections(shown_);
  grid_ = new EmojiGridView(theme, texts, picker);
  grid_->setAccessibleName(configs_.i18n.emojiEditor.bottomNavigationBarText);
  grid_->setModel(gridModel_);
  grid_->onSelect = [this](int row) { select(gridModel_->emojiAt(row)); };
  grid_->onLongPress = [this](int row, QRect cell) { openSkinTones(grid_, row, cell); };
  grid_->onMoved = [this] { onGridMoved(); };
  col->addWidget(grid_, 1);

  bar_ = new CategoryBar(picker);
  for (int i = 0; i < shown_.size(); ++i) {
    const EmojiCategory c = shown_[i].category;
    bar_->addTab(categoryIcon(c), QString());
    bar_->setTabToolTip(i, categoryTitle(c, texts));
    bar_->setAccessibleTabName(i, categoryTitle(c, texts));
  }
  // Done before the signals are connected, so filling the bar and choosing the first tab trigger
  // no jump.
  bar_->setCurrentIndex(current_);
  // tabBarClicked also fires for the tab that is already current, so a click can bring the grid
  // back to that category's title. It gives -1 for a click beside the tabs.
  connect(bar_, &QTabBar::tabBarClicked, this, [this](int i) {
    if (i >= 0) setActiveCategory(i);
  });
  // setActiveCategory moves the bar with its signals blocked, so a jump does not come back through
  // this handler.
  connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
    // Keyboard moves along the bar jump as a tap does.
    if (i >= 0 && i != current_ && bar_->hasFocus()) setActiveCategory(i);
  });
  col->addWidget(bar_);
  // The order of the two addWidget calls matters: searching() and showSearch() take 0 as the
  // picker and 1 as the search page.
  stack_->addWidget(picker);

  // ---- the search view
  auto* searchView = new QWidget(this);
  searchView->setObjectName(QStringLiteral("emojiSearchView"));
  auto* scol = new QVBoxLayout(searchView);
  scol->setContentsMargins(0, 0, 0, 0);
  scol->setSpacing(0);
  resultModel_ = new EmojiListModel(this);
  results_ = new EmojiResultRow(theme, searchView);
  results_->setAccessibleName(texts.search);
  results_->setModel(resultModel_);
  results_->onSelect = [this](int row) { select(resultModel_->emojiAt(row)); };
  results_->onLongPress = [this](int row, QRect cell) { openSkinTones(results_, row, cell); };
  // The tone popup is placed against a cell, so it is closed as soon as the cells move.
  results_->onMoved = [this] { closeSkinTones(); };
  scol->addWidget(results_);
  auto* srow = new QHBoxLayout;
  srow->setContentsMargins(4, 0, 8, 0);
  searchBack_ = iconButton(configs_.icons.backButton, 20, configs_.i18n.textEditor.back,
                           theme.bottomActionBarButtonIconColor, searchView);
  searchBack_->setObjectName(QStringLiteral("emojiSearchBack"));
  connect(searchBack_, &QToolButton::clicked, this, [this] { showSearch(false); });
  srow->addWidget(searchBack_);
  searchField_ = new QLineEdit(searchView);
  searchField_->setObjectName(QStringLiteral("emojiSearchField"));
  searchField_->setPlaceholderText(texts.search);
  searchField_->setAccessibleName(texts.search);
  searchField_->setFrame(false);
  searchField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; font-size: 16px; }"));
  connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
  srow->addWidget(searchField_, 1);
  scol->addLayout(srow);
  scol->addStretch(1);
  stack_->addWidget(searchView);
  stack_->setCurrentIndex(0);

  // Resizes before this point returned early because there was no grid, so the current width is
  // applied here, after both views exist.
  applyColumns();
  grid_->setFocus(Qt::OtherFocusReason);
}

void EmojiEditor::applyColumns() {
  if (!grid_) return;
  // The columns follow the sheet's width.
  const int columns = emojiColumns(width());
  grid_->setColumns(columns);
  // Divided as a double so that the cells fill the width. A width of 400 gives 9 columns and cells
  // of about 44.4, and the result row becomes ceil(52.4) = 53 high.
  const double box = width() / double(columns);
  results_->setBox(box);
  results_->setFixedHeight(int(std::ceil(box + 8)));
}

void EmojiEditor::resizeEvent(QResizeEvent*) {
  if (loading_) loading_->move((width() - loading_->width()) / 2, (height() - loading_->height()) / 2);
  applyColumns();
  // The cells have just been laid out anew, so an open tone popup would point at the wrong place.
  closeSkinTones();
}

void EmojiEditor::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(configs_.imageEditorTheme.emojiEditor.backgroundColor));
}

bool EmojiEditor::searching() const { return stack_ && stack_->currentIndex() == 1; }

void EmojiEditor::select(const Emoji& emoji) {
  // Only the first choice counts: a second click before the sheet is gone neither stores another
  // recent emoji nor calls close_ again.
  if (closed_) return;
  closed_ = true;
  closeSkinTones();
  // The recents are loaded again, not taken from build(), so the choice is added to what is stored
  // now. This comes before close_, which is the last step here and may be an empty function.
  storage_.store(recordRecentEmoji(storage_.load(), emoji, *catalogue_));
  if (close_) close_(Layer::emoji(emoji.emoji));
}

void EmojiEditor::setActiveCategory(int section) {
  closeSkinTones();
  if (!grid_ || section < 0 || section >= shown_.size()) return;
  current_ = section;
  // The jump puts the title right under the action bar; the scroll it causes moves no tab.
  scrollingByCode_ = true;
  // The flag is raised before this call because the grid may report its move while still inside
  // it.
  grid_->scrollToSection(section);
  {
    // current_ already holds the new section, so currentChanged has nothing to add and is kept
    // from firing.
    const QSignalBlocker block(bar_);
    bar_->setCurrentIndex(section);
  }
  bar_->update();
  // The flag stays up for kScrollByCodeMs, so moves reported after scrollToSection has returned
  // are ignored too.
  scrollTimer_.start(kScrollByCodeMs, [this] { scrollingByCode_ = false; });
}

// Keeps the bar in step with scrolling by the user. The tone popup is closed for moves made by
// code as well, hence before the flag is tested. A negative section means there is none under the
// top, and the bar then stays as it is.
void EmojiEditor::onGridMoved() {
  closeSkinTones();
  if (scrollingByCode_) return;
  const int s = grid_->sectionUnderTop();
  if (s < 0 || s == current_) return;
  current_ = s;
  const QSignalBlocker block(bar_);
  bar_->setCurrentIndex(s);
  bar_->update();
}

void EmojiEditor::openSkinTones(EmojiCellsView* view, int row, QRect cellOnScreen) {
  // Closing first keeps a single popup open at a time, even when the new cell turns out to have no
  // tones.
  closeSkinTones();
  const Emoji& e = view->emojiModel()->emojiAt(row);
  if (!e.hasSkinTone || !configs_.imageEditorTheme.emojiEditor.skinToneEnabled) return;
  QStringList variants = catalogue_->skinTones(e.emoji);
  if (configs_.emojiEditorConfigs.checkPlatformCompatibility)
    variants.removeIf([](const QString& v) { return !EmojiSet::instance().displayable(v); });
  // An emoji whose variants were all filtered out opens no popup. The front() call below also
  // relies on this test.
  if (variants.isEmpty()) return;
  const QString name = e.name;
  // The chosen variant is passed on with its own text, the base's name and no tone mark. The name
  // is captured by value because `e` refers to the view's model, while the popup lives on after
  // this method.
  auto* overlay = new SkinToneOverlay(
      variants, name, view->emojiFont(), configs_.imageEditorTheme.emojiEditor,
      [this, name](const QString& v) { select(Emoji{v, name, false}); }, this);
  overlay_ = overlay;
  // The cell comes in screen coordinates, but the popup is a child of this widget and needs local
  // ones.
  overlay->placeAt(QRect(mapFromGlobal(cellOnScreen.topLeft()), cellOnScreen.size()));
  overlay->show();
  overlay->buttons().front()->setFocus(Qt::OtherFocusReason);
}

void EmojiEditor::closeSkinTones() {
  if (!overlay_) return;
  SkinToneOverlay* o = overlay_;
  // Cleared before hiding, so a nested call finds nothing left to close.
  overlay_ = nullptr;
  o->hide();
  // The call can come from the popup's own button through select(), so deleting at once would
  // destroy an object whose handler is still running.
  o->deleteLater();
}

void EmojiEditor::showSearch(bool on) {
  // There are no pages to switch while the font check is still loading.
  if (!stack_) return;
  closeSkinTones();
  stack_->setCurrentIndex(on ? 1 : 0);
  if (on) {
    searchField_->setFocus(Qt::OtherFocusReason);
  } else {
    grid_->setFocus(Qt::OtherFocusReason);
  }
}

void EmojiEditor::search(const QString& text) {
  closeSkinTones();
  // Searches the shown categories, so emoji left out by the font check are not found here either.
  const QList<Emoji> found = searchEmoji(shown_, text);
  // The model takes sections, so the hits go in as a single one; smileys is only a label there, as
  // hits come from all the categories. Without hits there is no section at all.
  resultModel_->setSections(found.isEmpty() ? QList<CategoryEmoji>{}
                                            : QList<CategoryEmoji>{CategoryEmoji{EmojiCategory::smileys, found}});
  results_->updateGeometries();
  results_->viewport()->update();
}

// Qt's parent rule decides ownership: `parent` deletes the editor, and with a null parent the
// caller has to.
QWidget* makeEmojiEditor(const PictavoConfigs& configs, std::function<void(std::optional<Layer>)> close,
                         QWidget* parent) {
  return new EmojiEditor(configs, std::move(close), RecentEmojiStorage::preferences(), parent);
}

}  // namespace pictavo
