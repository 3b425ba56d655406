#pragma once
// The folder column beside a grid: "全部…", "我的收藏" and the user folders of one type, newest
// first, each with the count of its items; a click chooses what the grid shows. The template list
// and the record grid both use it with their own texts and counts.
//
// The choice is kept by folder id: a folder added or deleted elsewhere in the list leaves the same
// folder chosen; when the chosen folder itself goes, the choice returns to the first row.

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "entities/folder.h"
#include "reactive/observable.h"
#include "widgets/folder_dialog.h"

class QDialog;
class QVBoxLayout;
class QScrollArea;
class FolderRowButton;
namespace zelt {
struct BoxEvent;
}

struct FolderColumnTexts {
  QString allTitle;    // "全部模板" / "全部信息"
  char16_t allIcon;    // colour lens / message
  QString countUnit;   // "个模板" / "个信息"
  FolderDialogTexts dialog;
  QString deleteTitle;  // "删除文件夹" / "删除分组"
  QString deleteText;

  static FolderColumnTexts templates();
  static FolderColumnTexts records();
};

// How many items each row holds: every item, the favourites, and per folder id.
struct FolderCounts {
  int all = 0;
  int favorites = 0;
  QHash<QString, int> byFolder;

  // One pass over `items`: `favorite(item)` and `folderOf(item)` (none: in no folder).
  template <typename List, typename Fav, typename FolderOf>
  static FolderCounts tally(const List& items, Fav favorite, FolderOf folderOf) {
    FolderCounts c;
    for (const auto& item : items) {
      ++c.all;
      if (favorite(item)) ++c.favorites;
      if (const std::optional<QString> id = folderOf(item)) ++c.byFolder[*id];
    }
    return c;
  }
};

class FolderColumn : public QWidget {
 public:
  // The ids of the two fixed rows, which are never stored.
  static inline const QString kAllId = QStringLiteral("1");
  static inline const QString kFavoritesId = QStringLiteral("2");
  static constexpr qint64 kAllTime = qint64(1) << 62;
  static constexpr qint64 kFavoritesTime = qint64(1) << 61;
  static constexpr int kWidth = 200;

  struct Options {
    FolderType type = FolderType::template_;
    FolderColumnTexts texts;
    // The page's choice, written by the column: the folder shown (none: all) and the favourites flag.
    Observable<std::optional<QString>>* folderId = nullptr;
    Observable<bool>* favoritesOnly = nullptr;
    // The counts under the rows; asked again on recount().
    std::function<FolderCounts()> counts;
    // Opens a dialog modal over the window (the shell's openOnRoot).
    std::function<void(QDialog*)> openDialog;
    // Height of the entries of a folder's menu; 0: the style's own.
    int menuEntryHeight = 0;
  };

  explicit FolderColumn(Options options, QWidget* parent = nullptr);
  ~FolderColumn() override;

  // The rows: the two fixed ones, then the stored folders of the column's type, newest first.
  const QList<Folder>& rows() const { return rows_; }
  // The id of the chosen row: kAllId, kFavoritesId or a folder's id.
  const QString& selectedId() const { return selected_; }
  void select(const QString& rowId);
  // Reads the counts again (the page calls it when its items change).
  void recount();
  // The text under a row, "<n><unit>".
  QString subtitle(const QString& rowId) const;

  // The folder dialog for a new folder, or to rename `existing`.
  QDialog* openFolderDialog(std::optional<Folder> existing = {});
  // The question before deleting `folder`; "确定" deletes it and closes, or says "删除失败".
  QDialog* openDeleteDialog(const Folder& folder);

  // The stored folders of `type`, newest first; an unreadable record is logged and skipped.
  static QList<Folder> storedFolders(FolderType type);

 private:
  void rebuild();
  void onBoxEvent(const zelt::BoxEvent& e);
  void applyChoice();
  FolderRowButton* makeRow(const Folder& f, int index);

  Options o_;
  QList<Folder> rows_;
  QString selected_ = kAllId;
  FolderCounts counts_;
  QScrollArea* scroll_;
  QWidget* list_;
  QVBoxLayout* listLayout_;
  QList<FolderRowButton*> rowWidgets_;
};
