#include "info_page_state.h"

#include <QUuid>
#include <algorithm>

#include "store/box_loader.h"
#include "store/box_store.h"
#include "time/scheduler.h"
#include "utils/log.h"

namespace info_pages {

InfoPageState::InfoPageState(OnSelect onSelect) : onSelect_(std::move(onSelect)) {
  QList<InfoPtr> loaded = loadBox(
      BoxStore::infoBox(), [](const ValueMap& map) { return Info::fromJson(map); }, UndecodableRule::keep,
      [](const QString& error) { log::error(QStringLiteral("InfoPage load error: ") + error); });
  sortNewestFirst(loaded);
  infos.assign(std::move(loaded));
  endDrawerInfo.set(blankInfo());

  subs_.push_back(searchText.listen([this] { rebuildShown(); }));
  subs_.push_back(currentFolderId.listen([this] {
    shownValid_ = false;
    rebuildShown();
  }));
  subs_.push_back(favoritesOnly.listen([this] {
    shownValid_ = false;
    rebuildShown();
  }));
  subs_.push_back(infos.listen([this] {
    shownValid_ = false;
    recountTicks();
    rebuildShown();
  }));
  rebuildShown();
}

void InfoPageState::sortNewestFirst(QList<InfoPtr>& list) {
  std::stable_sort(list.begin(), list.end(), [](const InfoPtr& a, const InfoPtr& b) { return a->createTime > b->createTime; });
}

InfoPtr InfoPageState::blankInfo() {
  Info::Fields f;
  f.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  f.createTime = Scheduler::instance().nowMs();
  return std::make_shared<Info>(std::move(f));
}

bool InfoPageState::passes(const Info& info) const {
  const QString& text = searchText();
  if (!text.isEmpty() && !info.title().contains(text) && !info.description().contains(text)) return false;
  if (const auto& folder = currentFolderId(); folder && info.folderId() != folder) return false;
  if (favoritesOnly() && !info.isFavorite()) return false;
  return true;
}

void InfoPageState::rebuildShown() {
  const QString& text = searchText();
  // A record that holds the longer text also holds the shorter one: a growing search text only
  // narrows the list it already has.
  const bool narrowing = shownValid_ && text.contains(shownSearch_);
  const QList<InfoPtr>& from = narrowing ? shown_ : infos.items();
  QList<InfoPtr> next;
  next.reserve(from.size());
  int ticked = 0;
  for (const InfoPtr& info : from)
    if (passes(*info)) {
      next.append(info);
      ticked += info->selected() ? 1 : 0;
    }
  shown_ = std::move(next);
  shownTicked_ = ticked;
  shownSearch_ = text;
  shownValid_ = true;
  shownChanged.fire();
}

void InfoPageState::notifyRecordsChanged() {
  shownValid_ = false;
  rebuildShown();
  recordsChanged.fire();
}

void InfoPageState::recountTicks() {
  int n = 0;
  for (const InfoPtr& info : infos) n += info->selected() ? 1 : 0;
  allTicked_ = n;
}

QList<InfoPtr> InfoPageState::tickedShown() const {
  QList<InfoPtr> out;
  for (const InfoPtr& info : shown_)
    if (info->selected()) out.append(info);
  return out;
}

void InfoPageState::setTicked(const InfoPtr& info, bool ticked) {
  if (info->selected() == ticked) return;
  info->selected.set(ticked);
  allTicked_ += ticked ? 1 : -1;
  if (std::find(shown_.begin(), shown_.end(), info) != shown_.end()) shownTicked_ += ticked ? 1 : -1;
  ticksChanged.fire();
  reportSelection();
}

void InfoPageState::setShownTicked(bool tick) {
  for (const InfoPtr& info : shown_) {
    if (info->selected() == tick) continue;
    info->selected.set(tick);
    allTicked_ += tick ? 1 : -1;
  }
  shownTicked_ = tick ? int(shown_.size()) : 0;
  ticksChanged.fire();
  reportSelection();
}

void InfoPageState::clearShownTicks() {
  for (const InfoPtr& info : shown_) {
    if (!info->selected()) continue;
    info->selected.set(false);
    --allTicked_;
  }
  shownTicked_ = 0;
  ticksChanged.fire();
}

void InfoPageState::reportSelection() {
  if (onSelect_) onSelect_(tickedShown());
}

FolderCounts InfoPageState::counts() const {
  return FolderCounts::tally(infos, [](const InfoPtr& i) { return i->isFavorite(); },
                             [](const InfoPtr& i) { return i->folderId(); });
}

}  // namespace info_pages
