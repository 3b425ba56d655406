/*
 * Loads the records once and derives the shown list from them whenever a filter, the list or a
 * record changes. Changes run through rebuildShown(), which filters, recounts the shown ticks and
 * then fires shownChanged. Two flags guard its shortcuts: shownValid_ says the last result may be
 * narrowed further, indexed_ says the text buffer matches the records. Whatever alters `infos` or
 * a record's filtered data must clear both before rebuilding.
 */
#include "info_page_state.h"

#include <QUuid>
#include <algorithm>
#include <cstring>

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

  // Subscribed after the load, so the assignment above reaches none of these listeners. A search
  // change leaves shownValid_ set, as it may merely narrow the list; a folder or favourites change
  // can let new records in and clears it.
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
    indexed_ = false;
    recountTicks();
    rebuildShown();
  }));
  rebuildShown();
}

// The stable sort keeps records with equal creation times in their previous order.
void InfoPageState::sortNewestFirst(QList<InfoPtr>& list) {
  std::stable_sort(list.begin(), list.end(), [](const InfoPtr& a, const InfoPtr& b) { return a->createTime > b->createTime; });
}

InfoPtr InfoPageState::blankInfo() {
  Info::Fields f;
  f.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  f.createTime = Scheduler::instance().nowMs();
  return std::make_shared<Info>(std::move(f));
}

namespace {
// Plain, case-sensitive substring test over UTF-16 units (what QString::contains does), without
// its set-up cost: it runs for every record on every keystroke.
bool holds(QStringView hay, QStringView needle) {
  const qsizetype n = needle.size(), m = hay.size();
  if (n == 0) return true;
  // Keeps m - n from going negative below. With 5 units and a needle of 2, `last` is h + 3, the
  // final place where the needle still fits.
  if (n > m) return false;
  const char16_t* h = hay.utf16();
  const char16_t* last = h + (m - n);
  const char16_t* w = needle.utf16();
  for (; h <= last; ++h)
    if (*h == *w && std::memcmp(h, w, std::size_t(n) * sizeof(char16_t)) == 0) return true;
  return false;
}
}  // namespace

void InfoPageState::indexTexts() {
  // Every title and description side by side in one buffer: a keystroke scans it straight through
  // instead of chasing each record's strings.
  std::vector<char16_t> texts;
  std::vector<quint32> bounds;
  bounds.reserve(std::size_t(infos.size()) * 2 + 1);
  for (const InfoPtr& info : infos) {
    // Records ("ab", "xyz") and ("c", "") give the text "abxyzc" and the bounds 0, 2, 5, 6, 6.
    bounds.push_back(quint32(texts.size()));
    for (const QString* t : {&info->title(), &info->description()}) {
      texts.insert(texts.end(), t->utf16(), t->utf16() + t->size());
      if (t == &info->title()) bounds.push_back(quint32(texts.size()));
    }
  }
  bounds.push_back(quint32(texts.size()));
  texts_ = std::move(texts);
  bounds_ = std::move(bounds);
  indexed_ = true;
}

// With a search text set, the buffer must be current; rebuildShown() sees to that before calling.
bool InfoPageState::passes(int index) const {
  const Info& info = *infos[index];
  // The cheap tests first.
  if (const auto& folder = currentFolderId(); folder && info.folderId() != folder) return false;
  if (favoritesOnly() && !info.isFavorite()) return false;
  const QString& text = searchText();
  if (text.isEmpty()) return true;
  const char16_t* base = texts_.data();
  // In the example of indexTexts(), record 1 starts at bound 2: its title is 5 to 6, its
  // description 6 to 6, empty. Separate views keep a match from running across two texts.
  const std::size_t at = std::size_t(index) * 2;
  const QStringView title(base + bounds_[at], qsizetype(bounds_[at + 1] - bounds_[at]));
  const QStringView description(base + bounds_[at + 1], qsizetype(bounds_[at + 2] - bounds_[at + 1]));
  return holds(title, text) || holds(description, text);
}

void InfoPageState::rebuildShown() {
  const QString& text = searchText();
  if (!text.isEmpty() && !indexed_) indexTexts();
  // A record that holds the longer text also holds the shorter one: a growing search text only
  // narrows the list it already has.
  const bool narrowing = shownValid_ && text.contains(shownSearch_);
  std::vector<int> next;
  next.reserve(narrowing ? shownIndex_.size() : std::size_t(infos.size()));
  // Going from "ab" to "abc" retests the shown records alone; going back to "ab" tests the whole
  // list.
  if (narrowing) {
    for (int i : shownIndex_)
      if (passes(i)) next.push_back(i);
  } else {
    for (int i = 0, n = int(infos.size()); i < n; ++i)
      if (passes(i)) next.push_back(i);
  }
  QList<InfoPtr> shown;
  shown.reserve(qsizetype(next.size()));
  int ticked = 0;
  for (int i : next) {
    const InfoPtr& info = infos[i];
    shown.append(info);
    ticked += info->selected() ? 1 : 0;
  }
  shown_ = std::move(shown);
  shownIndex_ = std::move(next);
  shownTicked_ = ticked;
  shownSearch_ = text;
  shownValid_ = true;
  // Fired last, when list, places, tick count and search text agree, because listeners read them
  // at once.
  shownChanged.fire();
}

void InfoPageState::notifyRecordsChanged() {
  // A changed record may now pass where it failed before, so narrowing the old list could miss it.
  shownValid_ = false;
  indexed_ = false;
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
  // The counters move by one per real change, so a repeated value must stop here.
  if (info->selected() == ticked) return;
  info->selected.set(ticked);
  allTicked_ += ticked ? 1 : -1;
  // A ticked record may be hidden by the filters; then the total alone changes.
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
    // With five ticked records, two of them shown, the total drops to three.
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
