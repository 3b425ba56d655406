#pragma once

#include <QString>
#include <QStringList>

namespace zelt {
class Box;
}

// What first-run seeding needs of the template service.
class TemplateSeedTarget {
 public:
  virtual ~TemplateSeedTarget() = default;
  // Ids of the built-in templates, in list order.
  virtual QStringList builtInTemplateIds() const = 0;
  // Appends a copy of the built-in template `id` (made through its map form) to the user's
  // templates and starts its save without waiting for it.
  virtual void addBuiltInCopy(const QString& id) = 0;
  // Tells the observers of the user's templates.
  virtual void notifyTemplates() = 0;
};

// Adds a copy of each built-in template whose id the template box does not hold yet, in list order,
// then notifies once. An edited template stored under a built-in id is never replaced. Returns the
// ids seeded.
QStringList seedBuiltInTemplates(TemplateSeedTarget& target, const zelt::Box& templateBox);
