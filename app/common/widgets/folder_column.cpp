/*
 * Shows the folders of one type as a column of checkable rows and writes the chosen one to the
 * page's observables. A change in the folder box leads to rebuild(), which reads the box again,
 * replaces the row widgets, restores choice and focus by id, then runs applyChoice() and
 * recount(). A click goes through select(), which changes just the checked row and the page's
 * choice. The dialogs don't touch the rows; those change through the box's signal. selected_
 * decides both what is checked and what the page sees, so code that changes it must call
 * applyChoice() afterwards.
 */
#include "widgets/folder_column.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "entities/json_read.h"
#include "store/box_store.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/confirm_dialog.h"
#include "widgets/style.h"
#include "zelt/box.h"

// The values follow the member order of FolderColumnTexts, and the inner braces fill the dialog's
// title and hint. The dialog title is also the tool tip of the add button.
FolderColumnTexts FolderColumnTexts::templates() {
  return {QStringLiteral("全部模板"),
          icons::colorLens,
          QStringLiteral("个模板"),
          {QStringLiteral("新增文件夹"), QStringLiteral("请输入文件夹名称")},
          QStringLiteral("删除文件夹"),
          QStringLiteral("删除文件夹后，文件夹内的模板将移动到全部模板中")};
}

FolderColumnTexts FolderColumnTexts::records() {
  return {QStringLiteral("全部信息"),
          icons::message,
          QStringLiteral("个信息"),
          {QStringLiteral("新增分组"), QStringLiteral("请输入分组名称")},
          QStringLiteral("删除分组"),
          QStringLiteral("删除分组后，分组内的信息将移动到全部信息中")};
}

namespace {

const QColor kIconColour(0x44, 0x47, 0x4e);

// One line of text cut with an ellipsis at the width it gets.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(const QString& text) : QLabel(text) {
    // With the Ignored policy a long title can't widen the row: the label takes the width left
    // over, and paintEvent cuts the text to it.
    setMinimumWidth(10);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The colour comes from the palette, which is how a row recolours its title when it is chosen.
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
  }
};

// Takes the folder by value, so the copy lives in the coroutine's frame and outlasts the caller
// while the removal is pending. A failure is logged, shown to the user and returned as false,
// which keeps the dialog open.
QCoro::Task<bool> deleteFolder(Folder folder) {
  try {
    co_await folder.remove();
    co_return true;
  } catch (const std::exception& e) {
    log::error(QStringLiteral("delete folder error: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    log::error(QStringLiteral("delete folder error"));
  }
  Loading::showError(QStringLiteral("删除失败"));
  co_return false;
}

}  // namespace

// A row of the column: icon, title with its trailing control, and the count below.
class FolderRowButton : public QAbstractButton {
 public:
  FolderRowButton(QString id, char16_t glyph, bool outlinedGlyph, const QString& title, QWidget* trailing)
      : id_(std::move(id)) {
    // Uses the member, as the parameter `id` has already been moved from.
    setObjectName(QStringLiteral("folderRow_") + id_);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setText(title);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(12, 6, 4, 6);
    l->setSpacing(12);
    icon_ = new QLabel;
    // Lets presses on the icon reach the button itself. The title doesn't get this attribute,
    // because a widget transparent to the mouse would not show its own tool tip.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(icon_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(2);
    title_ = new ElidedLabel(title);
    title_->setObjectName("folderTitle");
    title_->setToolTip(title);
    QFont f = title_->font();
    f.setPixelSize(14);
    title_->setFont(f);
    titleRow->addWidget(title_, 1);
    if (trailing) titleRow->addWidget(trailing);
    texts->addLayout(titleRow);
    subtitle_ = new QLabel;
    subtitle_->setObjectName("folderCount");
    subtitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    style::followTheme(subtitle_, [s = subtitle_] {
      s->setStyleSheet(
          QStringLiteral("color: %1; font-size: 12px;").arg(style::rgb(style::theme().colorScheme.outline).name()));
    });
    texts->addWidget(subtitle_);
    l->addLayout(texts, 1);
    setMinimumHeight(56);
    // A chosen row shows its icon and title in the primary colour, as a selected list line does.
    auto paintState = [this, glyph, outlinedGlyph](bool chosen) {
      const QColor c = chosen ? style::rgb(style::theme().colorScheme.primary) : kIconColour;
      icon_->setPixmap(style::iconPixmap(glyph, 22, c, outlinedGlyph));
      QPalette pal = title_->palette();
      pal.setColor(QPalette::WindowText, chosen ? c : QColor(0x1d, 0x1b, 0x20));
      title_->setPalette(pal);
      title_->setForegroundRole(QPalette::WindowText);
    };
    connect(this, &QAbstractButton::toggled, this, paintState);
    style::followTheme(this, [this, paintState] { paintState(isChecked()); });
    // toggled fires just when the state changes, so it doesn't cover the first, unchecked look.
    paintState(false);
  }

  const QString& id() const { return id_; }
  void setSubtitle(const QString& s) {
    subtitle_->setText(s);
    setAccessibleDescription(s);
  }
  QString subtitle() const { return subtitle_->text(); }
  // 200 - 26 = 174: the column's width less the 13 pixel margins on both sides of the list.
  QSize sizeHint() const override { return {FolderColumn::kWidth - 26, 56}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    // An idle row paints no background. A chosen one is filled at 0.3 opacity, a hovered or
    // focused one at 0.08, and focus without choice also gets an outline, so keyboard users can
    // tell the two apart.
    if (!isChecked() && !hasFocus() && !underMouse()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = style::withOpacity(style::theme().colorScheme.primary, isChecked() ? 0.3 : 0.08);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, c);
    if (hasFocus() && !isChecked()) {
      p.setPen(QPen(style::withOpacity(style::theme().colorScheme.primary, 0.6), 1));
      p.drawPath(path);
    }
  }
  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    // The background depends on underMouse(), so entering and leaving must each ask for a repaint.
    update();
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    update();
  }

 private:
  QString id_;
  QLabel* icon_;
  ElidedLabel* title_;
  QLabel* subtitle_;
};

FolderColumn::FolderColumn(Options options, QWidget* parent) : QWidget(parent), o_(std::move(options)) {
  setObjectName("folderColumn");
  setFixedWidth(kWidth);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setObjectName("folderScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFocusPolicy(Qt::NoFocus);
  Accessible::nameScrollBars(scroll_, QStringLiteral("文件夹"));
  list_ = new QWidget;
  list_->setObjectName("folderList");
  listLayout_ = new QVBoxLayout(list_);
  listLayout_->setContentsMargins(13, 10, 13, 10);
  listLayout_->setSpacing(4);
  // Keeps the rows at the top. rebuild() inserts them at indexes from 0 up, so this stretch stays
  // last.
  listLayout_->addStretch(1);
  scroll_->setWidget(list_);
  outer->addWidget(scroll_);

  // The page's state picks the first row shown: a tab page keeps its choice across rebuilds.
  if (o_.favoritesOnly && o_.favoritesOnly->value())
    selected_ = kFavoritesId;
  else if (o_.folderId && o_.folderId->value() && !o_.folderId->value()->isEmpty())
    selected_ = *o_.folderId->value();

  connect(&BoxStore::folderBox(), &zelt::Box::changed, this, [this](const zelt::BoxEvent& e) { onBoxEvent(e); });
  // Must come after selected_ is read from the page: rebuild() ends by writing selected_ back to
  // the same observables and would otherwise replace the page's choice with the first row.
  rebuild();
}

FolderColumn::~FolderColumn() = default;

QList<Folder> FolderColumn::storedFolders(FolderType type) {
  QList<Folder> out;
  // Each record is read in its own try block, so one that can't be parsed doesn't hide the rest.
  BoxStore::folderBox().forEach([&](const zelt::BoxKey& key, const Value& value) {
    try {
      Folder f = Folder::fromJson(json::map(value, "folder"));
      if (f.type == type) out << std::move(f);
    } catch (const std::exception& e) {
      // Left in the box: the other pages read the same box and may know better.
      log::error(QStringLiteral("folder read error: ") + key.debugString() + QStringLiteral(": ") +
                 QString::fromUtf8(e.what()));
    }
  });
  // Creation times 100, 300, 200 come out as 300, 200, 100. The sort is stable, so folders with
  // equal times keep the order in which the box gave them.
  std::stable_sort(out.begin(), out.end(), [](const Folder& a, const Folder& b) { return a.createTime > b.createTime; });
  return out;
}

// The event isn't looked at: a change to a folder of another type also rebuilds, and simply yields
// the same rows.
void FolderColumn::onBoxEvent(const zelt::BoxEvent&) { rebuild(); }

void FolderColumn::rebuild() {
  QList<Folder> rows{Folder{kAllId, o_.texts.allTitle, o_.type, kAllTime},
                     Folder{kFavoritesId, QStringLiteral("我的收藏"), o_.type, kFavoritesTime}};
  QList<Folder> stored = storedFolders(o_.type);
  // The fixed rows come first whatever time a stored folder claims.
  stored.removeIf([](const Folder& f) { return f.id == kAllId || f.id == kFavoritesId; });
  rows.append(stored);
  rows_ = std::move(rows);

  // Focus has to be noted before the old rows are hidden, since hiding a focused widget takes the
  // focus away from it.
  const bool hadFocus = list_->isAncestorOf(QApplication::focusWidget());
  QString focusedId;
  for (FolderRowButton* r : rowWidgets_)
    if (r->hasFocus()) focusedId = r->id();
  for (FolderRowButton* r : rowWidgets_) {
    listLayout_->removeWidget(r);
    // Until it is deleted an old row is still a child of the list, so it is hidden to not overlap
    // the new ones. deleteLater() lets a handler of that row finish first if the rebuild runs
    // inside it.
    r->hide();
    r->deleteLater();
  }
  rowWidgets_.clear();
  for (int i = 0; i < rows_.size(); ++i) {
    FolderRowButton* r = makeRow(rows_[i], i);
    listLayout_->insertWidget(i, r);
    rowWidgets_ << r;
  }

  bool present = false;
  for (const Folder& f : rows_) present = present || f.id == selected_;
  // The chosen folder may have been deleted, or the page may have remembered one that no longer
  // exists. The first row is then chosen, and applyChoice() below clears the page's folder id.
  if (!present) selected_ = kAllId;
  for (FolderRowButton* r : rowWidgets_) {
    r->setChecked(r->id() == selected_);
    if (hadFocus && r->id() == focusedId) r->setFocus();
  }
  applyChoice();
  recount();
}

// The index decides the kind of row: 0 gets the add button, 1 a spacer, and the others a menu for
// renaming and deleting. rebuild() must therefore keep the two fixed rows in front.
FolderRowButton* FolderColumn::makeRow(const Folder& f, int index) {
  QWidget* trailing = nullptr;
  auto toolButton = [](char16_t glyph, const QString& tip, const QString& name) {
    auto* b = new QToolButton;
    b->setObjectName(name);
    Accessible::nameByToolTip(b, tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(style::icon(glyph, 20, kIconColour));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(28, 28);
    return b;
  };
  if (index == 0) {
    auto* add = toolButton(icons::add, o_.texts.dialog.title, "addFolderButton");
    connect(add, &QToolButton::clicked, this, [this] { openFolderDialog(); });
    trailing = add;
  } else if (index == 1) {
    auto* spacer = new QWidget;
    // As large as the tool buttons of the other rows, so the titles get the same width.
    spacer->setFixedSize(28, 28);
    trailing = spacer;
  } else {
    auto* more = toolButton(icons::moreHoriz, QStringLiteral("更多操作"), "folderMenuButton");
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet("QToolButton::menu-indicator { image: none; }");
    auto* menu = new QMenu(more);
    menu->setObjectName("folderMenu");
    // One arg() call fills both places of %1, so 40 sets the minimum and maximum height to 40px
    // and fixes the entry's height.
    if (o_.menuEntryHeight > 0)
      menu->setStyleSheet(QStringLiteral("QMenu { color: #1d1b20; background: white; border: 1px solid #ddd; padding: 4px 0; }"
                                         "QMenu::item { min-height: %1px; max-height: %1px; padding: 0 24px 0 12px; }"
                                         "QMenu::item:selected { background: rgba(0,0,0,0.06); }")
                              .arg(o_.menuEntryHeight));
    QAction* edit = menu->addAction(style::icon(icons::edit, 20, kIconColour), QStringLiteral("编辑"));
    QAction* del = menu->addAction(style::icon(icons::deleteIcon, 20, kIconColour), QStringLiteral("删除"));
    // A copy for the menu's handlers, because `f` refers to an element of rows_, which a rebuild
    // replaces.
    const Folder folder = f;
    connect(edit, &QAction::triggered, this, [this, folder] { openFolderDialog(folder); });
    connect(del, &QAction::triggered, this, [this, folder] { openDeleteDialog(folder); });
    more->setMenu(menu);
    trailing = more;
  }
  const char16_t glyph = index == 0 ? o_.texts.allIcon : index == 1 ? icons::starBorder : icons::folderOutlined;
  auto* row = new FolderRowButton(f.id, glyph, index == 0, f.name, trailing);
  connect(row, &QAbstractButton::clicked, this, [this, id = f.id] { select(id); });
  return row;
}

// An id that matches no row chooses the first one. Counts are left alone, as a choice doesn't
// change them.
void FolderColumn::select(const QString& rowId) {
  bool present = false;
  for (const Folder& f : rows_) present = present || f.id == rowId;
  selected_ = present ? rowId : kAllId;
  // A click on the row already chosen has just unchecked it, as checkable buttons toggle before
  // clicked is sent. Setting each row from selected_ checks it again and leaves exactly one row
  // checked.
  for (FolderRowButton* r : rowWidgets_) r->setChecked(r->id() == selected_);
  applyChoice();
}

// Turns the row id into the page's two values: "1" gives no folder and false, "2" gives no folder
// and true, and a stored id gives that id and false. Either observable may be null and is then
// skipped.
void FolderColumn::applyChoice() {
  const bool favorites = selected_ == kFavoritesId;
  const std::optional<QString> folder =
      selected_ == kAllId || favorites ? std::nullopt : std::optional<QString>(selected_);
  if (o_.folderId) o_.folderId->set(folder);
  if (o_.favoritesOnly) o_.favoritesOnly->set(favorites);
}

void FolderColumn::recount() {
  // Without a counts function the rows show 0.
  counts_ = o_.counts ? o_.counts() : FolderCounts{};
  for (FolderRowButton* r : rowWidgets_) r->setSubtitle(subtitle(r->id()));
}

QString FolderColumn::subtitle(const QString& rowId) const {
  // A folder without items has no entry in byFolder and gets 0. With 5 items, 2 of them favourites
  // and 3 in folder "a", the rows read 5, 2 and 3, each followed directly by the unit.
  const int n = rowId == kAllId         ? counts_.all
                : rowId == kFavoritesId ? counts_.favorites
                                        : counts_.byFolder.value(rowId, 0);
  return QString::number(n) + o_.texts.countUnit;
}

// An empty `existing` makes a new folder. The dialog deletes itself when closed, so the returned
// pointer must not be kept beyond that.
QDialog* FolderColumn::openFolderDialog(std::optional<Folder> existing) {
  auto* d = new FolderDialog(o_.type, o_.texts.dialog, std::move(existing), this);
  if (o_.openDialog) o_.openDialog(d);
  else d->open();
  return d;
}

QDialog* FolderColumn::openDeleteDialog(const Folder& folder) {
  // The action holds its own copy of the folder and passes another to deleteFolder(), so neither
  // depends on the row whose menu opened the dialog.
  auto* d = new ConfirmDialog(o_.texts.deleteTitle, o_.texts.deleteText, [folder] { return deleteFolder(folder); }, this);
  d->setObjectName("deleteFolderDialog");
  if (o_.openDialog) o_.openDialog(d);
  else d->open();
  return d;
}
