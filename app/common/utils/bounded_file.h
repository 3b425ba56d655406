#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A whole file given from outside, of at most a limit. Only a regular file is read: a directory, a
// FIFO or a device has no size to trust and may never end, so it is refused unopened; and at most
// limit + 1 bytes are ever read.
struct BoundedRead {
  enum class Failure { none, cannotOpen, notAFile, tooLarge };
  QByteArray bytes;
  Failure failure = Failure::none;
  QString error;  // "is a directory", "not a regular file", "file too large" or the system's text

  bool ok() const { return failure == Failure::none; }
};
BoundedRead readBoundedFile(const QString& path, qint64 limit);

// Why `path` names something other than a regular file ("is a directory", "not a regular file"), or
// nothing: a regular file, or none at all (opening it then says why).
std::optional<QString> notARegularFile(const QString& path);
