/*
 * Keeps open boxes in a table keyed by lower-cased name, so "Dev" and "dev" give one Box, which
 * the table owns until closeBox or the destructor deletes it.
 */
#include "zelt.h"

namespace zelt {

Zelt::Zelt(std::shared_ptr<FileIo> io) : m_io(std::move(io)) {}

Zelt::~Zelt() { qDeleteAll(m_boxes); }

void Zelt::init(const QString& folder) {
  m_folder = folder;
  if (m_folder.endsWith(u'/') || m_folder.endsWith(u'\\')) m_folder.chop(1);
}

Box& Zelt::openBox(const QString& name) {
  const QString lower = name.toLower();
  if (Box* b = m_boxes.value(lower)) return *b;
  if (m_folder.isEmpty()) throw BoxError("You need to initialize Zelt or provide a path to store the box.");
  // If open() throws, this pointer frees the box and the table never sees it, so a later call
  // tries again.
  std::unique_ptr<Box> b(new Box(lower, m_folder, m_io));
  b->open();
  Box* raw = b.release();
  m_boxes.insert(lower, raw);
  return *raw;
}

Box* Zelt::box(const QString& name) const { return m_boxes.value(name.toLower()); }

void Zelt::closeBox(const QString& name) { delete m_boxes.take(name.toLower()); }

}  // namespace zelt
