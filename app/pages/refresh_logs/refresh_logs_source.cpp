#include "refresh_logs_source.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <algorithm>
#include <array>

#include "entities/template.h"

namespace RefreshLogsTable {

namespace {

const RefreshLog& logOf(const RefreshLogPtr& p) { return p->value(); }

// Each status's place among the member names in text order: sorting by it is sorting by name,
// without making two texts per comparison.
int nameRank(RefreshStatus s) {
  static const std::array<int, RefreshStatus::count> ranks = [] {
    std::array<RefreshStatus, RefreshStatus::count> order = RefreshStatus::values();
    std::sort(order.begin(), order.end(), [](RefreshStatus a, RefreshStatus b) { return a.name() < b.name(); });
    std::array<int, RefreshStatus::count> r{};
    for (int i = 0; i < RefreshStatus::count; ++i) r[int(order[i])] = i;
    return r;
  }();
  return ranks[int(s)];
}

// The label at 14 pixels, or smaller until it fits 100 pixels.
QFont statusFont(RefreshStatus s) {
  static std::array<std::optional<QFont>, RefreshStatus::count> fonts;
  std::optional<QFont>& f = fonts[int(s)];
  if (!f) {
    QFont font = QGuiApplication::font();
    int px = 14;
    for (; px > 8; --px) {
      font.setPixelSize(px);
      if (QFontMetrics(font).horizontalAdvance(s.label()) <= 100) break;
    }
    font.setPixelSize(px);
    f = font;
  }
  return *f;
}

// Each row's text as its rank among the distinct texts in text order: sorting the ranks sorts the
// texts, with one look-up per row instead of a text comparison per step.
template <typename Text>
std::vector<qint64> textRanks(const QList<RefreshLogPtr>& rows, Text text) {
  QHash<QString, qint64> rank;
  std::vector<const QString*> texts;
  texts.reserve(size_t(rows.size()));
  for (const RefreshLogPtr& r : rows) {
    const QString& t = text(logOf(r));
    rank.insert(t, 0);
    texts.push_back(&t);
  }
  QStringList distinct = rank.keys();
  std::sort(distinct.begin(), distinct.end());
  for (qsizetype i = 0; i < distinct.size(); ++i) rank[distinct[i]] = i;
  std::vector<qint64> keys;
  keys.reserve(texts.size());
  for (const QString* t : texts) keys.push_back(rank.value(*t));
  return keys;
}

template <typename Number>
std::vector<qint64> numberKeys(const QList<RefreshLogPtr>& rows, Number number) {
  std::vector<qint64> keys;
  keys.reserve(size_t(rows.size()));
  for (const RefreshLogPtr& r : rows) keys.push_back(number(logOf(r)));
  return keys;
}

const QString& deviceName(const RefreshLog& l) { return l.deviceName; }
const QString& templateName(const RefreshLog& l) {
  static const QString none;
  return l.template_ ? l.template_->name() : none;
}

QVariant deviceCell(const RefreshLogPtr& p, int role) {
  const RefreshLog& l = logOf(p);
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return l.deviceName;
  if (role == TableRole::subtitle) return l.deviceId;
  return {};
}

QVariant templateCell(const RefreshLogPtr& p, int role) {
  const RefreshLog& l = logOf(p);
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return templateName(l);
  if (role == TableRole::subtitle)
    return l.template_ ? QStringLiteral("%1x%2").arg(l.template_->width).arg(l.template_->height) : QString();
  return {};
}

QVariant startCell(const RefreshLogPtr& p, int role) {
  const RefreshLog& l = logOf(p);
  if (role == Qt::DisplayRole) return timeText(l.startTime.value_or(l.createTime));
  return {};
}

QVariant endCell(const RefreshLogPtr& p, int role) {
  const RefreshLog& l = logOf(p);
  if (role == Qt::DisplayRole) return l.endTime ? timeText(*l.endTime) : QStringLiteral("--");
  if (role == Qt::TextAlignmentRole && !l.endTime) return int(Qt::AlignCenter);
  return {};
}

QVariant statusCell(const RefreshLogPtr& p, int role) {
  const RefreshStatus s = logOf(p).status;
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return s.label();
  if (role == Qt::ForegroundRole) return QColor::fromRgba(s.textTipColor());
  if (role == Qt::FontRole) return statusFont(s);
  return {};
}

}  // namespace

QString timeText(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

bool isRunning(RefreshStatus status) {
  switch (status) {
    case RefreshStatus::binGenerating:
    case RefreshStatus::scanning:
    case RefreshStatus::queueing:
    case RefreshStatus::connecting:
    case RefreshStatus::discovering:
    case RefreshStatus::connected:
    case RefreshStatus::transferring:
    case RefreshStatus::retrying:
      return true;
    default:
      return false;
  }
}

std::unique_ptr<RefreshLogsSource> makeSource() {
  using L = const RefreshLogPtr&;
  using Rows = const QList<RefreshLogPtr>&;
  auto start = [](const RefreshLog& l) { return l.startTime.value_or(0); };
  auto end = [](const RefreshLog& l) { return l.endTime.value_or(0); };
  auto rank = [](const RefreshLog& l) { return qint64(nameRank(l.status)); };
  QList<TableColumn<RefreshLogPtr>> columns = {
      {QStringLiteral("设备"), deviceCell, [](L a, L b) { return logOf(a).deviceName < logOf(b).deviceName; },
       [](Rows rows) { return textRanks(rows, deviceName); }},
      {QStringLiteral("模板"), templateCell, [](L a, L b) { return templateName(logOf(a)) < templateName(logOf(b)); },
       [](Rows rows) { return textRanks(rows, templateName); }},
      {QStringLiteral("开始时间"), startCell, [=](L a, L b) { return start(logOf(a)) < start(logOf(b)); },
       [=](Rows rows) { return numberKeys(rows, start); }},
      {QStringLiteral("结束时间"), endCell, [=](L a, L b) { return end(logOf(a)) < end(logOf(b)); },
       [=](Rows rows) { return numberKeys(rows, end); }},
      {QStringLiteral("状态"), statusCell, [=](L a, L b) { return rank(logOf(a)) < rank(logOf(b)); },
       [=](Rows rows) { return numberKeys(rows, rank); }},
  };
  TableRowAccess<RefreshLogPtr> access{
      [](L r) { return logOf(r).selected; },
      [](L r, bool v) { r->update([v](RefreshLog& l) { l.selected = v; }); },
      [](L r, std::function<void()> changed) { return r->listen(std::move(changed)); },
  };
  return std::make_unique<RefreshLogsSource>(std::move(columns), std::move(access));
}

QList<RefreshLogPtr> filter(const QList<RefreshLogPtr>& logs, const QString& keyword) {
  if (keyword.trimmed().isEmpty() || logs.isEmpty()) return logs;
  // A keyword without letters of two cases (Chinese, digits) matches the same either way, faster exactly.
  const Qt::CaseSensitivity cs = keyword.toLower() == keyword.toUpper() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  QList<RefreshLogPtr> out;
  for (const RefreshLogPtr& p : logs) {
    const RefreshLog& l = logOf(p);
    if (l.deviceId.contains(keyword, cs) || l.deviceName.contains(keyword, cs) ||
        (l.template_ && l.template_->name().contains(keyword, cs)))
      out << p;
  }
  return out;
}

}  // namespace RefreshLogsTable
