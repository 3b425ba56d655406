#include "utils/time_ago.h"

#include <algorithm>

namespace {

struct State {
  QHash<QString, TimeAgo::Messages> locales{{QStringLiteral("en"), TimeAgo::english()}};
  QString current = QStringLiteral("en");
};

State& state() {
  static State s;
  return s;
}

}  // namespace

TimeAgo::Messages TimeAgo::chinese() {
  return {QStringLiteral("刚刚"), [](int n, const QString& unit) { return QString::number(n) + unit + u'前'; },
          QStringLiteral("分钟"), QStringLiteral("小时"), QStringLiteral("天"), QStringLiteral("个月"), QStringLiteral("年")};
}

TimeAgo::Messages TimeAgo::english() {
  return {QStringLiteral("just now"),
          [](int n, const QString& unit) { return QStringLiteral("%1 %2 ago").arg(n).arg(n == 1 ? unit : unit + u's'); },
          QStringLiteral("minute"), QStringLiteral("hour"), QStringLiteral("day"), QStringLiteral("month"), QStringLiteral("year")};
}

void TimeAgo::setLocaleMessages(const QString& locale, Messages messages) { state().locales.insert(locale, std::move(messages)); }
void TimeAgo::setDefaultLocale(const QString& locale) { state().current = locale; }
QString TimeAgo::defaultLocale() { return state().current; }

QString TimeAgo::format(qint64 timeMs, qint64 nowMs) { return format(timeMs, nowMs, state().current); }

QString TimeAgo::format(qint64 timeMs, qint64 nowMs, const QString& locale) {
  const Messages& m = state().locales.contains(locale) ? state().locales[locale] : state().locales[QStringLiteral("en")];
  const qint64 seconds = std::max<qint64>(0, (nowMs - timeMs) / 1000);
  const qint64 minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
  if (minutes < 1) return m.justNow;
  if (hours < 1) return m.amount(int(minutes), m.minute);
  if (days < 1) return m.amount(int(hours), m.hour);
  if (days < 30) return m.amount(int(days), m.day);
  if (days < 365) return m.amount(int(days / 30), m.month);
  return m.amount(int(days / 365), m.year);
}
