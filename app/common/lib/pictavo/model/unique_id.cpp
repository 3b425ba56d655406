#include "pictavo/model/unique_id.h"

#include <QDateTime>
#include <random>

namespace pictavo {

QString generateUniqueId() {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Seeded once per thread (ids are made on the UI thread; a worker gets its own generator).
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, 61);

  const qint64 seconds = QDateTime::currentMSecsSinceEpoch() / 1000;
  QString id = QString::number(seconds, 36).rightJustified(8, QLatin1Char('0'));
  id.reserve(28);
  for (int i = 0; i < 20; ++i) id.append(QLatin1Char(alphabet[pick(engine)]));
  return id;
}

}  // namespace pictavo
