#include "utils/bounded_file.h"

#include <QFile>
#include <QFileInfo>

std::optional<QString> notARegularFile(const QString& path) {
  const QFileInfo info(path);  // follows links: a link to a regular file is read
  if (!info.exists() || info.isFile()) return std::nullopt;
  return info.isDir() ? QStringLiteral("is a directory") : QStringLiteral("not a regular file");
}

BoundedRead readBoundedFile(const QString& path, qint64 limit) {
  BoundedRead out;
  auto fail = [&](BoundedRead::Failure failure, const QString& why) {
    out.failure = failure;
    out.error = why;
    out.bytes.clear();
    return out;
  };
  if (const std::optional<QString> why = notARegularFile(path)) return fail(BoundedRead::Failure::notAFile, *why);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return fail(BoundedRead::Failure::cannotOpen, f.errorString());
  out.bytes = f.read(limit + 1);
  if (f.error() != QFileDevice::NoError) return fail(BoundedRead::Failure::cannotOpen, f.errorString());
  if (out.bytes.size() > limit) return fail(BoundedRead::Failure::tooLarge, QStringLiteral("file too large"));
  return out;
}
