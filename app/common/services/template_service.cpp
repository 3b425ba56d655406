/*
 * Holds the user's templates beside the built-in ones. init must run before seedSystemTemplates,
 * which takes its ids from systemTemplates and would find none. Seeding calls back into this
 * class: addBuiltInCopy parks each copy in seeded_, and notifyTemplates moves them all into the
 * observed list in one update.
 */
#include "services/template_service.h"

#include <algorithm>

#include "entities/json_read.h"
#include "reactive/registry.h"
#include "services/system_templates.h"
#include "store/box_store.h"
#include "utils/log.h"
#include "zelt/box.h"

QCoro::Task<> TemplateService::init() {
  QList<TemplatePtr> loaded;
  BoxStore::templateBox().forEach([&](const zelt::BoxKey&, const Value& value) {
    try {
      loaded << Template::fromJson(json::map(value, "template"));
    } catch (const std::exception& e) {
      log::error(QStringLiteral("TemplateService init error: ") + QString::fromUtf8(e.what()));
    }
  });
  // Stable, so templates with equal creation times keep the order in which the box was walked.
  std::stable_sort(loaded.begin(), loaded.end(),
                   [](const TemplatePtr& a, const TemplatePtr& b) { return a->createTime > b->createTime; });
  templates.assign(std::move(loaded));
  co_await initialSystemTemplate();
}

QCoro::Task<> TemplateService::initialSystemTemplate() {
  // Cleared first, so a repeated call does not list the built-ins twice.
  systemTemplates.clear();
  for (const Value& map : systemTemplateMaps()) systemTemplates << Template::fromJson(map.toMap());
  co_return;
}

void TemplateService::seedSystemTemplates() { seedBuiltInTemplates(*this, BoxStore::templateBox()); }

QStringList TemplateService::builtInTemplateIds() const {
  QStringList ids;
  for (const TemplateConstPtr& t : systemTemplates) ids << t->id;
  return ids;
}

void TemplateService::addBuiltInCopy(const QString& id) {
  for (const TemplateConstPtr& t : systemTemplates) {
    if (t->id != id) continue;
    TemplatePtr copy = t->copy();
    seeded_ << copy;
    (void)copy->save();  // not awaited; a failure is logged by save
    return;
  }
}

void TemplateService::notifyTemplates() {
  // The exchange leaves seeded_ empty, so a later notification cannot append the same copies
  // again.
  templates.update([this](QList<TemplatePtr>& list) { list.append(std::exchange(seeded_, {})); });
}

void TemplateService::saveFromEditor(const TemplatePtr& t) {
  (void)t->save();  // not awaited; a failure is logged by save
  for (qsizetype i = 0; i < templates.size(); ++i) {
    if (templates[i]->id == t->id) {
      // Replacing in place keeps the template's position in the list; only an unlisted id goes to
      // the front.
      templates.replace(i, t);
      return;
    }
  }
  templates.insert(0, t);
}

QList<TemplatePtr> TemplateService::getDeviceDefaultTemplate(DeviceType type) const {
  QList<TemplatePtr> out;
  // Hands out copies, so editing a result leaves the built-in unchanged.
  for (const TemplateConstPtr& t : systemTemplates)
    if (t->width == type.width() && t->height == type.height()) out << t->copy();
  return out;
}

TemplateService& TemplateService::to() { return Registry::instance().find<TemplateService>(); }
