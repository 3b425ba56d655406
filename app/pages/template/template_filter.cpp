/*
 * Tests a template against each condition that is set and keeps those that pass them all.
 */
#include "template_filter.h"

bool TemplateFilter::matches(const Template& t) const {
  if (favoritesOnly && !t.isFavorite()) return false;
  // An empty id means no folder condition; with a real id, a template without a folder fails.
  if (folderId && !folderId->isEmpty() && t.folderId() != folderId) return false;
  if (!search.isEmpty() && !t.name().contains(search, Qt::CaseSensitive)) return false;
  if (!category.isEmpty() && !t.categories().contains(category)) return false;
  // Both sides must match exactly: 480x800 does not pass for 800x480.
  if (size && (t.width != size->width() || t.height != size->height())) return false;
  return true;
}

QList<TemplatePtr> TemplateFilter::apply(const QList<TemplatePtr>& all) const {
  QList<TemplatePtr> out;
  out.reserve(all.size());
  for (const TemplatePtr& t : all)
    if (matches(*t)) out << t;
  return out;
}
