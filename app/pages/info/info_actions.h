#pragma once
// The information page's flows: each shows its status, does its writes and waits for them, changes
// the page's records only once the writes succeeded, and reports the result. None throws.

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/info.h"
#include "import_table.h"

namespace info_pages {

class InfoPageState;
using StatePtr = std::shared_ptr<InfoPageState>;

// The star: the mark flips and is stored; a failed write puts it back ("收藏失败" / "取消收藏失败").
QCoro::Task<bool> toggleFavorite(StatePtr state, InfoPtr info);
// The card menu's "删除".
QCoro::Task<bool> deleteInfo(StatePtr state, InfoPtr info);

// The batch bar and the move dialog: all records are written in one batch or none is.
QCoro::Task<bool> moveInfos(StatePtr state, QList<InfoPtr> infos, std::optional<QString> folderId);
QCoro::Task<bool> deleteInfos(StatePtr state, QList<InfoPtr> infos);
QCoro::Task<bool> setFavorites(StatePtr state, QList<InfoPtr> infos, bool favorite);

// The side editor's "保存" of its edited copy: stores it, then puts its values into the listed
// record of the same id, or lists it as a new record created now. The stored record on success.
QCoro::Task<InfoPtr> saveEdited(StatePtr state, InfoPtr edited);

// The editing grid's "保存": every row becomes a record, the first row newest, all stored in one
// batch and listed first, or none.
QCoro::Task<bool> saveImport(StatePtr state, std::shared_ptr<const ImportTable> table);
// The records of an import, created at `now` + k walking from the last row up.
QList<InfoPtr> importedRecords(const ImportTable& table, qint64 now);

}  // namespace info_pages
