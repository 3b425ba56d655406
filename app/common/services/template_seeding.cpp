/*
 * Copies the built-ins missing from the box, skipping those that fail, and notifies once at the
 * end, even when nothing was added.
 */
#include "services/template_seeding.h"

#include <zelt/box.h>

#include "utils/log.h"

QStringList seedBuiltInTemplates(TemplateSeedTarget& target, const zelt::Box& templateBox) {
  QStringList seeded;
  for (const QString& id : target.builtInTemplateIds()) {
    if (templateBox.contains(id)) continue;
    try {
      target.addBuiltInCopy(id);
      // Reached only if the copy did not throw.
      seeded << id;
    } catch (const std::exception& e) {
      // One template that cannot be copied does not stop start-up.
      log::error(QStringLiteral("seed template error: ") + id, e);
    }
  }
  target.notifyTemplates();
  return seeded;
}
