#pragma once

// The emoji picker's views: the model of the shown emoji (categories as sections), the grid that
// shows every category in one vertical scroll view (each category's title, then its cells; only the
// cells in view are painted), the one-row list of search results, and the skin-tone overlay.

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "pictavo/tools/emoji/emoji_catalogue.h"
#include "time/scheduler.h"

class QToolButton;

namespace pictavo {

// The shown emoji, section after section; one row per emoji.
class EmojiListModel : public QAbstractListModel {
 public:
  enum Role { EmojiRole = Qt::UserRole + 1, CategoryRole, HasSkinToneRole };

  explicit EmojiListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  void setSections(QList<CategoryEmoji> sections);
  const QList<CategoryEmoji>& sections() const { return sections_; }
  // The section of a row and the first row of a section.
  int sectionOf(int row) const;
  int firstRow(int section) const { return starts_.value(section); }
  const Emoji& emojiAt(int row) const;
  EmojiCategory categoryAt(int row) const { return sections_[sectionOf(row)].category; }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QList<CategoryEmoji> sections_;
  QList<int> starts_;
  int count_ = 0;
};

// How one cell draws: the emoji in the emoji font (without variation selectors) at `emojiSize`, and
// for an emoji with skin tones a small triangle in the mark colour at its lower right.
void paintEmojiCell(QPainter& painter, const QRectF& cell, const Emoji& emoji, const QFont& font, QRgb markColour,
                    bool current, bool focused);

// Common ground of the grid and the result row: cell sizes, the emoji font, tap and long press.
class EmojiCellsView : public QAbstractItemView {
 public:
  EmojiCellsView(const EmojiEditorTheme& theme, QWidget* parent);

  EmojiListModel* emojiModel() const { return static_cast<EmojiListModel*>(model()); }
  double boxSize() const { return box_; }
  double emojiSize() const { return emojiSize_; }
  const QFont& emojiFont() const { return font_; }

  // A tap on a cell, Enter on the current one.
  std::function<void(int row)> onSelect;
  // A long press on a cell (or the menu key, Shift+F10 on the current one); `cellOnScreen` in global
  // coordinates.
  std::function<void(int row, QRect cellOnScreen)> onLongPress;
  // Any scroll of the view (the overlay closes).
  std::function<void()> onMoved;

  static constexpr qint64 kLongPressMs = 500;

  // QAbstractItemView
  QModelIndex indexAt(const QPoint& point) const override;
  QRect visualRect(const QModelIndex& index) const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
  void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}

 protected:
  void setCellSizes(double box);
  // Where a row's cell lies in content coordinates.
  virtual QRectF cellRect(int row) const = 0;
  void paintCells(QPainter& painter, const QRect& exposed);

  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

  EmojiEditorTheme theme_;
  double box_ = 44;
  double emojiSize_ = 32;
  QFont font_;

 private:
  void longPressAt(int row);

  Timer pressTimer_;
  int pressedRow_ = -1;
  bool longPressed_ = false;
  QPoint pressPos_;
};

// Every shown category in one vertical scroll view: its title, then its grid of C columns, 20 below.
class EmojiGridView : public EmojiCellsView {
 public:
  EmojiGridView(const EmojiEditorTheme& theme, const I18nEmojiEditor& texts, QWidget* parent);

  // The columns and the width they share.
  void setColumns(int columns);
  int columns() const { return columns_; }
  // The top of a section's title in content coordinates.
  double titleTop(int section) const { return titleTops_.value(section); }
  double contentHeight() const { return height_; }

  // The section whose title has passed above the top edge last (the one being read), or −1 when
  // no title has.
  int sectionUnderTop() const;
  // Puts a section's title at the top edge.
  void scrollToSection(int section);

  static constexpr double kTitleHeight = 34;
  static constexpr double kSectionGap = 20;

  // QAbstractItemView
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  void updateGeometries() override;

 protected:
  QRectF cellRect(int row) const override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void relayout();

  I18nEmojiEditor texts_;
  int columns_ = 9;
  QList<double> titleTops_;
  QList<double> gridTops_;
  double height_ = 0;
};

// The search results in one row of cells that scrolls sideways.
class EmojiResultRow : public EmojiCellsView {
 public:
  EmojiResultRow(const EmojiEditorTheme& theme, QWidget* parent);
  void setBox(double box);

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override { return 0; }
  void updateGeometries() override;

 protected:
  QRectF cellRect(int row) const override;
  void paintEvent(QPaintEvent* e) override;
};

// The row of an emoji's five skin tones, over the emoji's cell; a pick selects that variant.
class SkinToneOverlay : public QWidget {
 public:
  SkinToneOverlay(const QStringList& variants, const QString& name, const QFont& font, const EmojiEditorTheme& theme,
                  std::function<void(const QString&)> onPick, QWidget* parent);
  const QList<QToolButton*>& buttons() const { return buttons_; }
  // Placed over `cell` (in the parent's coordinates), inside the parent.
  void placeAt(const QRect& cell);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRgb background_;
  QList<QToolButton*> buttons_;
};

}  // namespace pictavo
