#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "info_card.h"
#include "info_page_state.h"

class BatchBar;
class FolderColumn;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class SelectAllHeader;

namespace info_pages {

class CardGridView;
class EndDrawer;
class InfoListModel;

// The page of the "信息" tab ("/record"): the app bar ("导入Excel", the search, "创建信息"), the folder
// column, the record grid under its select-all line, the batch bar and the side editor. Given a
// selection callback it is the record picker: no "创建信息", no stars, no batch bar, a tick box on
// every card, and the callback hears the ticked shown records after every tick change.
class InfoPage : public QWidget, public CardHost {
 public:
  explicit InfoPage(InfoPageState::OnSelect onSelect = {}, QWidget* parent = nullptr);
  ~InfoPage() override;

  const std::shared_ptr<InfoPageState>& state() const { return state_; }

  // The side editor on a copy of `record`.
  void openDrawer(const InfoPtr& record);
  void closeDrawer();
  bool isDrawerOpen() const;

  // Dialogs, opened over the window; returned for the caller that needs them.
  QDialog* openImportDialog();
  QDialog* openAddDialog();
  QDialog* openMoveDialog(QList<InfoPtr> records);
  QDialog* openDeleteDialog(const InfoPtr& record);
  QDialog* openBatchDeleteDialog();

  QLineEdit* searchField() const { return search_; }
  QPushButton* importButton() const { return import_; }
  QPushButton* createButton() const { return create_; }
  FolderColumn* folderColumn() const { return folders_; }
  SelectAllHeader* selectAllHeader() const { return header_; }
  CardGridView* grid() const { return grid_; }
  InfoListModel* model() const { return model_; }
  BatchBar* batchBar() const { return bar_; }
  EndDrawer* drawer() const { return drawer_; }
  QStackedWidget* body() const { return stack_; }
  // The card in view showing `row` of the shown list, if any.
  InfoCard* cardFor(int row) const;

  // CardHost
  InfoPageState& pageState() override { return *state_; }
  void editInfo(const InfoPtr& info) override;
  void moveInfo(const InfoPtr& info) override;
  void removeInfo(const InfoPtr& info) override;
  void toggleStar(const InfoPtr& info) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // Tab walks the records in shown order, bringing each card into view (only the cards in view
  // exist); while the side editor is open it stays in the editor.
  bool focusNextPrevChild(bool next) override;

 private:
  void refresh();
  // The backdrop over the whole page, the side editor at its right edge.
  void placeDrawer();
  // The first or the last row whose card is in view; -1 when none.
  int edgeRowInView(bool first) const;

  std::shared_ptr<InfoPageState> state_;
  QLineEdit* search_;
  QPushButton* import_;
  QPushButton* create_ = nullptr;
  FolderColumn* folders_;
  SelectAllHeader* header_;
  QStackedWidget* stack_;
  QWidget* gridPage_;
  CardGridView* grid_;
  InfoListModel* model_;
  BatchBar* bar_ = nullptr;
  QWidget* drawerHost_;
  EndDrawer* drawer_;
  QPointer<QWidget> focusBefore_;  // while the side editor is open
  // The filter the grid shows and its scroll position just before the shown list was rebuilt: a
  // rebuild for a changed record keeps the position, a new filter starts at the top.
  struct Filter {
    QString search;
    std::optional<QString> folderId;
    bool favoritesOnly = false;
    bool operator==(const Filter&) const = default;
  };
  Filter currentFilter() const;
  Filter gridFilter_;
  int keptScroll_ = 0;
};

}  // namespace info_pages
