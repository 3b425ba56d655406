#pragma once

// The emoji tool: the content of the main editor's bottom sheet. On top an action bar with the search
// button, then every shown category in one scroll view (the recently used ones first once there are
// any), and the category bar at the bottom, which follows the scrolling and jumps to a category on a
// tap. A long press on an emoji with skin tones shows its five tones. Choosing an emoji records it in
// the recently used list and closes the sheet with an emoji layer of it.

#include <QPointer>
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <optional>

#include "pictavo/model/configs.h"
#include "pictavo/model/layer.h"
#include "pictavo/tools/emoji/emoji_views.h"
#include "pictavo/tools/emoji/recent_emoji.h"
#include "time/scheduler.h"

class QLineEdit;
class QStackedLayout;
class QToolButton;

namespace pictavo {

class PlatformCircularProgressIndicator;

class EmojiEditor : public QWidget {
 public:
  using Close = std::function<void(std::optional<Layer>)>;
  EmojiEditor(const PictavoConfigs& configs, Close close, RecentEmojiStorage storage = RecentEmojiStorage::preferences(),
              QWidget* parent = nullptr);

  // The picker shows once the emoji set is checked (a loading indicator until then).
  bool ready() const { return grid_ != nullptr; }
  const QList<CategoryEmoji>& shownCategories() const { return shown_; }
  int currentCategory() const { return current_; }
  bool scrollingByCode() const { return scrollingByCode_; }
  bool searching() const;

  EmojiGridView* grid() const { return grid_; }
  QTabBar* categoryBar() const { return bar_; }
  QToolButton* searchButton() const { return searchButton_; }
  QLineEdit* searchField() const { return searchField_; }
  EmojiResultRow* results() const { return results_; }
  QToolButton* searchBackButton() const { return searchBack_; }
  SkinToneOverlay* skinToneOverlay() const { return overlay_; }
  PlatformCircularProgressIndicator* loadingIndicator() const { return loading_; }

  // The selection entry point: records the emoji and closes the sheet with it.
  void select(const Emoji& emoji);
  // A tap on the category bar.
  void setActiveCategory(int section);
  // A long press on a cell of `view` (its row).
  void openSkinTones(EmojiCellsView* view, int row, QRect cellOnScreen);
  void closeSkinTones();
  void showSearch(bool search);
  void search(const QString& text);

  static constexpr int kActionBarHeight = 40;
  static constexpr int kCategoryBarHeight = 46;
  static constexpr qint64 kScrollByCodeMs = 200;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void checkSlice();
  void build();
  void onGridMoved();
  void applyColumns();

  PictavoConfigs configs_;
  Close close_;
  RecentEmojiStorage storage_;
  bool closed_ = false;
  const EmojiCatalogue* catalogue_ = nullptr;
  QList<CategoryEmoji> shown_;
  int current_ = 0;
  bool scrollingByCode_ = false;
  Timer scrollTimer_;
  Timer loadTimer_;

  PlatformCircularProgressIndicator* loading_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QToolButton* searchButton_ = nullptr;
  EmojiListModel* gridModel_ = nullptr;
  EmojiGridView* grid_ = nullptr;
  QTabBar* bar_ = nullptr;
  EmojiListModel* resultModel_ = nullptr;
  EmojiResultRow* results_ = nullptr;
  QToolButton* searchBack_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  QPointer<SkinToneOverlay> overlay_;
};

// The entry of `PictavoTools::emoji`.
QWidget* makeEmojiEditor(const PictavoConfigs& configs, std::function<void(std::optional<Layer>)> close,
                         QWidget* parent);

}  // namespace pictavo
