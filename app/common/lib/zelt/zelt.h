#pragma once
// The box store: a root folder and the boxes opened in it, one per name.

#include "box.h"

#include <QHash>
#include <QString>

#include <memory>

namespace zelt {

class Zelt {
public:
  explicit Zelt(std::shared_ptr<FileIo> io = FileIo::system());
  ~Zelt();  // closes every box and releases its lock
  Zelt(const Zelt&) = delete;
  Zelt& operator=(const Zelt&) = delete;

  // Sets the folder the boxes live in (created with its parents at the first open).
  void init(const QString& folder);
  const QString& folder() const { return m_folder; }

  // Opens the box (name lower-cased), or returns it if already open. Throws BoxError.
  Box& openBox(const QString& name);
  Box* box(const QString& name) const;
  // Closes one box (the program never does; tests reopen files with it).
  void closeBox(const QString& name);

private:
  std::shared_ptr<FileIo> m_io;
  QString m_folder;
  QHash<QString, Box*> m_boxes;
};

}  // namespace zelt
