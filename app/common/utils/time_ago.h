#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Relative-time texts ("3分钟前") in the locale chosen at start-up.
class TimeAgo {
 public:
  struct Messages {
    QString justNow;                                    // under a minute
    std::function<QString(int, const QString&)> amount;  // (count, unit) -> "3分钟前"
    QString minute, hour, day, month, year;
  };

  static Messages chinese();
  static Messages english();

  static void setLocaleMessages(const QString& locale, Messages messages);
  static void setDefaultLocale(const QString& locale);
  static QString defaultLocale();

  // The time `timeMs` seen from `nowMs`, both milliseconds since the epoch; a time in the future
  // reads as now.
  static QString format(qint64 timeMs, qint64 nowMs);
  static QString format(qint64 timeMs, qint64 nowMs, const QString& locale);
};
