/*
 * Runs the record changes of the information page as coroutines that pair a stored write with the
 * matching change in memory. The flows other than toggleFavorite write first and touch the shared
 * records or the list in InfoPageState only after the awaited write has returned. A failure is
 * caught around the write, logged and turned into false or a null record. Changes inside listed
 * records are announced with notifyRecordsChanged, whereas added or removed records go through the
 * list's own update and removeIf.
 */
#include "info_actions.h"

#include <QSet>
#include <exception>
#include <functional>

#include "info_page_state.h"
#include "time/scheduler.h"
#include "utils/loading.h"
#include "utils/log.h"

namespace info_pages {

namespace {

QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

// A set lets deleteInfos test each listed record with one lookup instead of a scan of all the
// deleted ones.
QSet<QString> idsOf(const QList<InfoPtr>& infos) {
  QSet<QString> ids;
  ids.reserve(infos.size());
  for (const InfoPtr& i : infos) ids.insert(i->id);
  return ids;
}

// Copies of `infos` with `change` made, to be written before the records themselves change.
QList<InfoPtr> changedCopies(const QList<InfoPtr>& infos, const std::function<void(Info&)>& change) {
  QList<InfoPtr> copies;
  copies.reserve(infos.size());
  for (const InfoPtr& i : infos) {
    copies.append(i->copy());
    change(*copies.last());
  }
  return copies;
}

}  // namespace

QCoro::Task<bool> toggleFavorite(StatePtr state, InfoPtr info) {
  const bool favorite = !info->isFavorite();
  // save() is given no value, so the flag has to be on the record before the call; the page shows
  // the new star during the write.
  info->isFavorite.set(favorite);
  state->notifyRecordsChanged();
  bool ok = true;
  try {
    co_await info->save();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("favourite save failed: ") + what(e));
    ok = false;
  }
  if (ok) {
    Loading::toast(favorite ? QStringLiteral("已收藏") : QStringLiteral("已取消收藏"));
  } else {
    // `favorite` still holds the wanted value, so its opposite is what the record had before.
    info->isFavorite.set(!favorite);
    state->notifyRecordsChanged();
    Loading::showError(favorite ? QStringLiteral("收藏失败") : QStringLiteral("取消收藏失败"));
  }
  co_return ok;
}

QCoro::Task<bool> deleteInfo(StatePtr state, InfoPtr info) {
  Loading::show(QStringLiteral("删除中..."));
  bool ok = true;
  try {
    co_await info->remove();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("delete failed: ") + what(e));
    ok = false;
  }
  if (ok) {
    // Matches this very pointer, where deleteInfos matches by id.
    state->infos.removeIf([&](const InfoPtr& i) { return i == info; });
    Loading::showSuccess(QStringLiteral("删除成功"));
  } else {
    Loading::showError(QStringLiteral("删除失败"));
  }
  Loading::dismissBusy();
  co_return ok;
}

QCoro::Task<bool> moveInfos(StatePtr state, QList<InfoPtr> infos, std::optional<QString> folderId) {
  Loading::show(QStringLiteral("移动中..."));
  // Applied first to the copies and then to the records, so what is stored and what is shown
  // cannot differ. The captured folderId is a coroutine parameter and outlives the wait.
  const auto fileInto = [&folderId](Info& i) { i.folderId.set(folderId); };
  bool ok = true;
  try {
    // Copying inside the try lets a failure there end in the same message as a failed write.
    const QList<InfoPtr> moved = changedCopies(infos, fileInto);
    co_await Info::saveAll(moved);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("move failed: ") + what(e));
    ok = false;
  }
  if (ok) {
    for (const InfoPtr& i : infos) fileInto(*i);
    state->notifyRecordsChanged();
    Loading::showSuccess(QStringLiteral("移动成功"));
  } else {
    Loading::showError(QStringLiteral("移动失败"));
  }
  Loading::dismissBusy();
  co_return ok;
}

QCoro::Task<bool> deleteInfos(StatePtr state, QList<InfoPtr> infos) {
  Loading::show(QStringLiteral("删除中..."));
  bool ok = true;
  try {
    co_await Info::removeAll(infos);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("batch delete failed: ") + what(e));
    ok = false;
  }
  if (ok) {
    const QSet<QString> gone = idsOf(infos);
    state->infos.removeIf([&](const InfoPtr& i) { return gone.contains(i->id); });
    Loading::showSuccess(QStringLiteral("删除成功"));
  } else {
    Loading::showError(QStringLiteral("删除失败"));
  }
  Loading::dismissBusy();
  co_return ok;
}

QCoro::Task<bool> setFavorites(StatePtr state, QList<InfoPtr> infos, bool favorite) {
  QList<InfoPtr> targets;
  // Records that already have the wanted mark are left out: of five records with two favourites,
  // marking writes three.
  for (const InfoPtr& i : infos)
    if (i->isFavorite() != favorite) targets.append(i);
  const auto mark = [favorite](Info& i) { i.isFavorite.set(favorite); };
  bool ok = true;
  try {
    const QList<InfoPtr> changed = changedCopies(targets, mark);
    // With nothing to change the write is skipped, and the flow still ends as a success.
    if (!changed.isEmpty()) co_await Info::saveAll(changed);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("batch favourite failed: ") + what(e));
    ok = false;
  }
  if (ok) {
    for (const InfoPtr& i : targets) mark(*i);
    state->notifyRecordsChanged();
    Loading::toast(favorite ? QStringLiteral("收藏成功") : QStringLiteral("取消收藏成功"));
  } else {
    Loading::showError(favorite ? QStringLiteral("收藏失败") : QStringLiteral("取消收藏失败"));
  }
  co_return ok;
}

QCoro::Task<InfoPtr> saveEdited(StatePtr state, InfoPtr edited) {
  Loading::show(QStringLiteral("保存中..."));
  // Stays null when no listed record has the edited id, which marks the record as new for the rest
  // of the flow.
  InfoPtr listed;
  for (const InfoPtr& i : state->infos)
    if (i->id == edited->id) {
      listed = i;
      break;
    }
  // A new record is created now; an existing one keeps its time.
  InfoPtr stored = listed ? edited : edited->copy(Scheduler::instance().nowMs());
  InfoPtr result;
  try {
    co_await stored->save();
    result = stored;
  } catch (const std::exception& e) {
    log::error(QStringLiteral("record save failed: ") + what(e));
  }
  if (result) {
    if (listed) {
      // The values go into the listed object instead of replacing it in the list, so whoever holds
      // that pointer sees the edit.
      listed->title.set(stored->title());
      listed->description.set(stored->description());
      listed->isFavorite.set(stored->isFavorite());
      listed->folderId.set(stored->folderId());
      QList<TypeKeyValue> fields;
      // Built from the plain values, so the listed record gets field objects of its own and later
      // edits to the copy do not reach it.
      for (const TypeKeyValue& t : stored->typeKeyValues) fields.append(TypeKeyValue(t.key->value(), t.type->value(), t.value->value()));
      listed->typeKeyValues.assign(std::move(fields));
      // The caller gets the record that the page lists, not the copy it passed in.
      result = listed;
      state->notifyRecordsChanged();
    } else {
      state->infos.update([&](QList<InfoPtr>& all) {
        // Appending and sorting happen within one update, so the list is in order again when the
        // update ends.
        all.append(stored);
        InfoPageState::sortNewestFirst(all);
      });
    }
    Loading::showSuccess(QStringLiteral("保存成功"));
  } else {
    Loading::showError(QStringLiteral("保存失败"));
  }
  Loading::dismissBusy();
  co_return result;
}

QList<InfoPtr> importedRecords(const ImportTable& table, qint64 now) {
  const int n = table.rowCount();
  // Creates all n slots up front, because the loop fills them from the last to the first. With
  // three rows and `now` at 1000, row 2 gets 1000, row 1 gets 1001 and row 0 gets 1002.
  QList<InfoPtr> records(n);
  // k counts from the last row up, so the first row is the newest and is listed first.
  for (int row = n - 1, k = 0; row >= 0; --row, ++k) records[row] = Info::fromCustomMap(table.rowPairs(row), now + k);
  return records;
}

QCoro::Task<bool> saveImport(StatePtr state, std::shared_ptr<const ImportTable> table) {
  Loading::show(QStringLiteral("保存中..."));
  bool ok = true;
  QList<InfoPtr> records;
  try {
    // The records stay in a local list through the write and reach the page only if it succeeds.
    records = importedRecords(*table, Scheduler::instance().nowMs());
    co_await Info::saveAll(records);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("import save failed: ") + what(e));
    ok = false;
  }
  if (ok) {
    state->infos.update([&](QList<InfoPtr>& all) {
      // The old list is appended to the imports, which puts the new rows in front in their
      // workbook order; no sort follows.
      records.append(all);
      all = std::move(records);
    });
    Loading::showSuccess(QStringLiteral("保存成功"));
  } else {
    Loading::showError(QStringLiteral("保存失败"));
  }
  Loading::dismissBusy();
  co_return ok;
}

}  // namespace info_pages
