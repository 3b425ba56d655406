#pragma once
// Which templates a grid tab lists: the rules applied one after the other to the user's templates.

#include <QList>
#include <QString>
#include <optional>

#include "entities/template.h"
#include "enums/device_type.h"

struct TemplateFilter {
  bool favoritesOnly = false;
  std::optional<QString> folderId;   // none or empty: every folder
  QString search;                    // case-sensitive part of the name; "" matches all
  QString category;                  // "" matches all
  std::optional<DeviceType> size;    // none: every panel size (the "全部模板" tab)

  bool matches(const Template& t) const;
  // The matching templates in list order.
  QList<TemplatePtr> apply(const QList<TemplatePtr>& all) const;

  bool operator==(const TemplateFilter&) const = default;
};
