#pragma once
// What the template list does to templates: each flow waits for its box writes, changes the list
// only after they succeeded, reports the outcome on the loading overlay, and lets no exception out.

#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/template.h"

namespace TemplateActions {

// The star: inverts the mark and saves it ("已收藏" / "已取消收藏"); a failed save puts the mark back
// and says "收藏失败" / "取消收藏失败". True when stored.
QCoro::Task<bool> toggleFavorite(TemplatePtr t);

// A tick: in the picker at most one template of the whole list is ticked; in the list ticks add up.
void toggleTick(const TemplatePtr& t, bool picker);
void setTicks(const QList<TemplatePtr>& ts, bool ticked);
void clearAllTicks();

// "删除" of one template under "删除中...": "删除成功" once the box deleted it, else "删除失败" and it
// stays listed.
QCoro::Task<bool> deleteOne(TemplatePtr t);
// The batch delete: each deletion waited for; only what the box deleted leaves the list.
// "删除成功" when all went, else "删除失败" with the rest still listed.
QCoro::Task<bool> deleteMany(QList<TemplatePtr> ts);
// The batch "收藏" / "取消收藏": the templates not yet in that state change and are saved one by one;
// a failed save puts that mark back. "收藏成功" / "取消收藏成功", else "收藏失败" / "取消收藏失败".
QCoro::Task<bool> setFavorite(QList<TemplatePtr> ts, bool favorite);
// The move under "移动中...": each template in order gets the folder and is saved; at the first
// failure "移动失败" (that template keeps its old folder, the ones before keep the new one).
QCoro::Task<bool> moveTo(QList<TemplatePtr> ts, std::optional<QString> folderId);

// The editor's save: stores `t`, then lists a copy of it (in place of the template with its id, or
// first), so what the editor changes afterwards stays out of the list until saved again. False
// when the write failed: nothing is listed then.
QCoro::Task<bool> storeFromEditor(TemplatePtr t);
// What "编辑" opens: the stored record read afresh, or a copy of the listed template when the box
// does not hold it (its save failed earlier).
TemplatePtr editableCopy(const TemplatePtr& listed);
// Pushes "/template/edit" onto the current tab with `t` and storeFromEditor as its save.
void openEditor(TemplatePtr t);

}  // namespace TemplateActions
