/*
 * Runs the list's actions as coroutines over the observable list in TemplateService. Changes to a
 * star or folder are set on the template first, written through saved(), and put back when the
 * write fails; deletions touch the list only after the write. saved() and removed() turn
 * exceptions into false, so the flows just branch on a bool. The editor is opened with
 * storeFromEditor() as its callback, which closes the circle back to the list.
 */
#include "template_actions.h"

#include "app_pages.h"
#include "services/template_service.h"
#include "template_edit_arguments.h"
#include "utils/loading.h"
#include "utils/log.h"

namespace TemplateActions {

namespace {

QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

ObservableList<TemplatePtr>& listed() { return TemplateService::to().templates; }

// Goes by id, not by pointer: while a deletion is awaited, storeFromEditor() may have put another
// object with the same id in the list.
void unlist(const QString& id) {
  listed().removeIf([&](const TemplatePtr& t) { return t->id == id; });
}

// Saves `t`; false (logged) when the box refused.
QCoro::Task<bool> saved(TemplatePtr t) {
  try {
    co_await t->save();
    co_return true;
  } catch (const std::exception& e) {
    log::error(QStringLiteral("template save failed: ") + what(e));
  } catch (...) {
    log::error(QStringLiteral("template save failed"));
  }
  co_return false;
}

// False, with a log line, when the deletion threw.
QCoro::Task<bool> removed(TemplatePtr t) {
  try {
    co_await t->remove();
    co_return true;
  } catch (const std::exception& e) {
    log::error(QStringLiteral("template delete failed: ") + what(e));
  } catch (...) {
    log::error(QStringLiteral("template delete failed"));
  }
  co_return false;
}

}  // namespace

QCoro::Task<bool> toggleFavorite(TemplatePtr t) {
  const bool favorite = !t->isFavorite();
  // Set before the write, so the star changes at once; `favorite` keeps the target for the
  // messages and the way back.
  t->isFavorite.set(favorite);
  const bool ok = co_await saved(t);
  if (ok) {
    Loading::toast(favorite ? QStringLiteral("已收藏") : QStringLiteral("已取消收藏"));
  } else {
    t->isFavorite.set(!favorite);
    Loading::showError(favorite ? QStringLiteral("收藏失败") : QStringLiteral("取消收藏失败"));
  }
  co_return ok;
}

void toggleTick(const TemplatePtr& t, bool picker) {
  const bool ticked = !t->checked();
  // Only ticking clears the others; unticking in the picker leaves them alone and may leave
  // nothing ticked.
  if (picker && ticked)
    for (const TemplatePtr& other : listed())
      if (other != t) other->checked.set(false);
  t->checked.set(ticked);
}

void setTicks(const QList<TemplatePtr>& ts, bool ticked) {
  for (const TemplatePtr& t : ts) t->checked.set(ticked);
}

void clearAllTicks() {
  // Looks the service up without requiring it: when none is registered there is nothing to clear.
  if (auto* s = Registry::instance().tryFind<TemplateService>())
    for (const TemplatePtr& t : s->templates) t->checked.set(false);
}

QCoro::Task<bool> deleteOne(TemplatePtr t) {
  Loading::show(QStringLiteral("删除中..."));
  const bool ok = co_await removed(t);
  if (ok) {
    unlist(t->id);
    Loading::showSuccess(QStringLiteral("删除成功"));
  } else {
    Loading::showError(QStringLiteral("删除失败"));
  }
  Loading::dismissBusy();
  co_return ok;
}

QCoro::Task<bool> deleteMany(QList<TemplatePtr> ts) {
  Loading::show(QStringLiteral("删除中..."));
  QStringList gone;
  bool all = true;
  // A failure does not stop the loop: if the second of three fails, `gone` holds the first and
  // third id and `all` is false. The list is changed once, after the last wait. An empty `ts`
  // counts as success.
  for (const TemplatePtr& t : ts) {
    const bool ok = co_await removed(t);
    if (ok) gone << t->id;
    else all = false;
  }
  listed().removeIf([&](const TemplatePtr& t) { return gone.contains(t->id); });
  if (all) Loading::showSuccess(QStringLiteral("删除成功"));
  else Loading::showError(QStringLiteral("删除失败"));
  Loading::dismissBusy();
  co_return all;
}

QCoro::Task<bool> setFavorite(QList<TemplatePtr> ts, bool favorite) {
  bool all = true;
  for (const TemplatePtr& t : ts) {
    // Skipping these saves a write and also makes the way back right: whatever gets past here had
    // the opposite mark.
    if (t->isFavorite() == favorite) continue;
    t->isFavorite.set(favorite);
    const bool ok = co_await saved(t);
    if (!ok) {
      t->isFavorite.set(!favorite);
      all = false;
    }
  }
  if (all) Loading::toast(favorite ? QStringLiteral("收藏成功") : QStringLiteral("取消收藏成功"));
  else Loading::showError(favorite ? QStringLiteral("收藏失败") : QStringLiteral("取消收藏失败"));
  co_return all;
}

QCoro::Task<bool> moveTo(QList<TemplatePtr> ts, std::optional<QString> folderId) {
  Loading::show(QStringLiteral("移动中..."));
  bool ok = true;
  for (const TemplatePtr& t : ts) {
    // Kept per template, since the ones being moved may come from different folders.
    const std::optional<QString> before = t->folderId();
    t->folderId.set(folderId);
    ok = co_await saved(t);
    if (!ok) {
      t->folderId.set(before);
      break;
    }
  }
  if (ok) Loading::showSuccess(QStringLiteral("移动成功"));
  else Loading::showError(QStringLiteral("移动失败"));
  Loading::dismissBusy();
  co_return ok;
}

QCoro::Task<bool> storeFromEditor(TemplatePtr t) {
  if (!t) co_return false;
  const bool ok = co_await saved(t);
  if (!ok) co_return false;
  TemplatePtr shown = t->copy();
  ObservableList<TemplatePtr>& list = listed();
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (list[i]->id != shown->id) continue;
    // The tick belongs to the list, not the edit, so it is taken from the entry being replaced,
    // before the copy goes in at the same position.
    shown->checked.set(list[i]->checked());
    list.replace(i, shown);
    co_return true;
  }
  list.insert(0, shown);
  co_return true;
}

// Either way the editor gets something other than the listed object when the read fails, so edits
// in place do not show in the list early.
TemplatePtr editableCopy(const TemplatePtr& listed) {
  try {
    return Template::formId(listed->id);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("template not stored, editing the listed one: ") + what(e));
  }
  return listed->copy();
}

void openEditor(TemplatePtr t) {
  TemplateEditArguments args;
  args.templ = std::move(t);
  // Captures nothing and returns storeFromEditor()'s own task, so the callback does not depend on
  // this function's locals.
  args.onSave = [](TemplatePtr saved) { return storeFromEditor(std::move(saved)); };
  AppPages::to().push(QStringLiteral("/template/edit"), args);
}

}  // namespace TemplateActions
