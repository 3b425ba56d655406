#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "entities/info.h"
#include "reactive/observable.h"
#include "reactive/signal.h"
#include "widgets/folder_column.h"

namespace info_pages {

// The state of one information page: its own records read from "infoBox", the filters, the
// shown list and the ticks. The tab page keeps one for as long as its tab stack lives; every
// picker makes a fresh one.
class InfoPageState {
 public:
  using OnSelect = std::function<void(const QList<InfoPtr>&)>;

  // Reads every record of "infoBox", newest first; one that cannot be decoded is logged and left
  // in the box. A picker is given its selection callback.
  explicit InfoPageState(OnSelect onSelect = {});
  InfoPageState(const InfoPageState&) = delete;
  InfoPageState& operator=(const InfoPageState&) = delete;

  bool isPicker() const { return bool(onSelect_); }

  Observable<QString> searchText;
  // The chosen user folder; none for "全部信息" and "我的收藏".
  Observable<std::optional<QString>> currentFolderId;
  Observable<bool> favoritesOnly{false};
  // Every record, newest first.
  ObservableList<InfoPtr> infos;
  // The record the side editor shows (a blank one at start).
  Observable<InfoPtr> endDrawerInfo;

  // The records that pass the search, folder and favourite filters, in the order of `infos`.
  const QList<InfoPtr>& shown() const { return shown_; }
  // After the shown list was rebuilt.
  Signal<> shownChanged;
  // After a tick changed (the shown list itself may be the same).
  Signal<> ticksChanged;
  // After a record of the list changed its folder, favourite mark or texts; counts follow.
  Signal<> recordsChanged;

  // Call after changing records' folder, favourite mark, title or description in memory.
  void notifyRecordsChanged();

  // --- ticks
  int shownTickedCount() const { return shownTicked_; }
  // Over the whole list, shown or not: the stars show only while this is 0.
  int tickedCount() const { return allTicked_; }
  QList<InfoPtr> tickedShown() const;
  // A card's tick box. In picker mode the callback hears the ticked shown records.
  void setTicked(const InfoPtr& info, bool ticked);
  // The select-all box: ticks or unticks every shown record; the picker's callback hears it.
  void setShownTicked(bool ticked);
  // The batch bar's "取消选择": unticks the shown records only.
  void clearShownTicks();

  // Counts over the whole list (never narrowed by the search), for the folder column.
  FolderCounts counts() const;

  // Newest first by creation time.
  static void sortNewestFirst(QList<InfoPtr>& list);
  // A blank record: new id, now, "标题", "描述", no fields.
  static InfoPtr blankInfo();

 private:
  void rebuildShown();
  void recountTicks();
  void reportSelection();
  void indexTexts();
  bool passes(int index) const;

  OnSelect onSelect_;
  QList<InfoPtr> shown_;
  std::vector<int> shownIndex_;  // their places in `infos`
  int shownTicked_ = 0;
  int allTicked_ = 0;
  // The filter the shown list was built with, so a search text that only grows narrows it in place.
  QString shownSearch_;
  bool shownValid_ = false;
  // The titles and descriptions of `infos` in one buffer; rebuilt after the list or a record changes.
  std::vector<char16_t> texts_;
  std::vector<quint32> bounds_;  // per record: title start, description start; then the end
  bool indexed_ = false;

  std::vector<Subscription> subs_;
};

}  // namespace info_pages
