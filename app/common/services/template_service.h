#pragma once

#include <QList>
#include <qcoro/qcorotask.h>

#include "entities/template.h"
#include "enums/device_type.h"
#include "reactive/observable.h"
#include "services/template_seeding.h"

// The user's templates (from templateBox) and the eleven built-in ones. Registered at start-up.
class TemplateService : public TemplateSeedTarget {
 public:
  // The user's templates, newest first after init; the list pages keep it by the conventions below.
  ObservableList<TemplatePtr> templates;
  // The built-in templates in table order; never changed, never stored by the service.
  QList<TemplateConstPtr> systemTemplates;

  // Loads templateBox (an unreadable record is logged with "TemplateService init error: " and
  // kept in the box), sorts newest first, then builds the built-ins.
  QCoro::Task<> init();
  QCoro::Task<> initialSystemTemplate();

  // First-start seeding (seedBuiltInTemplates on templateBox): a copy of every built-in whose id
  // the box does not hold yet goes to the end of `templates`, with one notification, and is saved
  // without waiting.
  void seedSystemTemplates();
  QStringList builtInTemplateIds() const override;
  void addBuiltInCopy(const QString& id) override;
  void notifyTemplates() override;

  // The editor's save convention: start the save, then put the template first when its id is not
  // listed, else in place of the first element with that id.
  void saveFromEditor(const TemplatePtr& t);

  // Copies of the built-ins of the type's panel size, in table order; the first is the default design.
  QList<TemplatePtr> getDeviceDefaultTemplate(DeviceType type) const;

  static TemplateService& to();

 private:
  QList<TemplatePtr> seeded_;  // copies waiting for notifyTemplates
};
