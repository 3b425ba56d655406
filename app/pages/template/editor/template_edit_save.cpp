/*
 * Runs both ways of saving through one coroutine, store(): the template is validated, the busy
 * overlay goes up, the template or a copy of it goes to the opener's callback, and the bool that
 * comes back picks the message. handOver() turns whatever the callback throws into false, so a
 * failed write ends like a refused one. The file also holds a small recursive JSON writer that
 * appends to one string; a plain save logs the template with it.
 */
#include "template_edit_save.h"

#include <QUuid>
#include <cmath>

#include "widgets/style.h"
#include "time/scheduler.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "utils/notices.h"

namespace TemplateEditSave {

namespace {

void appendJson(QString& out, const Value& v);

// Escapes quotes, backslashes and the control characters below 0x20; the rest, Chinese text
// included, is written as it is.
void appendString(QString& out, const QString& s) {
  out += QLatin1Char('"');
  for (QChar c : s) {
    switch (c.unicode()) {
      case '"': out += QLatin1String("\\\""); break;
      case '\\': out += QLatin1String("\\\\"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '\t': out += QLatin1String("\\t"); break;
      default:
        if (c.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else out += c;
    }
  }
  out += QLatin1Char('"');
}

void appendJson(QString& out, const Value& v) {
  switch (v.kind()) {
    case ValueKind::null: out += QLatin1String("null"); return;
    case ValueKind::integer: out += QString::number(v.toInt()); return;
    case ValueKind::floating: {
      const double d = v.toFloat();
      // JSON has no NaN or infinity, so both become null. Whole numbers below 1e15 in size fit
      // qint64 and keep a ".0", so 3.0 does not read like the integer 3; the others get 17
      // significant digits, enough to read the same double back.
      if (!std::isfinite(d)) out += QLatin1String("null");
      else if (d == std::floor(d) && std::abs(d) < 1e15) out += QString::number(qint64(d)) + QLatin1String(".0");
      else out += QString::number(d, 'g', 17);
      return;
    }
    case ValueKind::boolean: out += v.toBool() ? QLatin1String("true") : QLatin1String("false"); return;
    case ValueKind::text: appendString(out, v.toText()); return;
    // Bytes come out as a plain base64 string, so the text alone does not tell them from a text
    // value.
    case ValueKind::bytes: appendString(out, QString::fromLatin1(v.toBytes().toBase64())); return;
    case ValueKind::list: {
      out += QLatin1Char('[');
      bool first = true;
      for (const Value& e : v.toList()) {
        if (!first) out += QLatin1Char(',');
        first = false;
        appendJson(out, e);
      }
      out += QLatin1Char(']');
      return;
    }
    case ValueKind::map: {
      out += QLatin1Char('{');
      bool first = true;
      for (const auto& [key, value] : v.toMap()) {
        if (!first) out += QLatin1Char(',');
        first = false;
        // JSON keys must be strings, so a key of another kind is written as its debug text.
        appendString(out, key.isText() ? key.toText() : key.debugString());
        out += QLatin1Char(':');
        appendJson(out, value);
      }
      out += QLatin1Char('}');
      return;
    }
  }
}

// Whether the opener stored it; an opener that throws stored nothing.
QCoro::Task<bool> handOver(TemplateSaveCallback onSave, TemplatePtr t) {
  // Calling an empty std::function would throw; the missing callback is logged by its own message
  // and counts as not stored.
  if (!onSave) {
    log::warn("template editor: no save callback, nothing stored");
    co_return false;
  }
  bool stored = false;
  try {
    // The await sits inside the try, so a throw after the callback has suspended is caught too,
    // and `stored` stays false.
    stored = co_await onSave(t);
  } catch (const std::exception& e) {
    log::error("template save callback failed: ", e);
  } catch (...) {
    log::error("template save callback failed");
  }
  co_return stored;
}

void showResult(bool stored) {
  if (stored) Loading::showSuccess(QStringLiteral("保存成功"));
  else Loading::showError(QStringLiteral("保存失败"));
}

}  // namespace

void showValidationFailure(const QString& message) {
  Notice n;
  n.title = QStringLiteral("校验失败");
  n.message = message;
  n.position = Notice::Position::top;
  n.maxWidth = 400;
  n.tone = Notice::Tone::errorContainer;
  n.icon = Notice::Icon::error;
  const QRgb container = style::theme().colorScheme.errorContainer;
  n.background = qRgba(qRed(container), qGreen(container), qBlue(container), 204);  // 80 %
  Notices::notice(n);
}

QString jsonText(const Value& v) {
  QString out;
  appendJson(out, v);
  return out;
}

// Works on the JSON form, so `t` is only read and the fields besides these three carry over as
// toJson wrote them. The suffix is added without looking at the name: "A" gives "A_副本", and a copy
// of that gives "A_副本_副本".
TemplatePtr saveAsCopy(const Template& t, qint64 nowMs) {
  Value map = t.toJson();
  ValueMap m = std::move(map).toMap();
  m.insert("id", QUuid::createUuid().toString(QUuid::WithoutBraces));
  m.insert("name", t.name() + QStringLiteral("_副本"));
  m.insert("createTime", nowMs);
  return Template::fromJson(m);
}

namespace {

// Save and save as: checked first, then the template (or its copy, made under the same guard) handed
// to the opener under the busy overlay; the result stays shown.
QCoro::Task<bool> store(TemplatePtr t, TemplateSaveCallback onSave, bool asCopy) {
  // Checked before the overlay goes up, so this early return has no busy state to dismiss.
  if (const std::optional<QString> message = t->validator()) {
    showValidationFailure(*message);
    co_return false;
  }
  Loading::show(QStringLiteral("保存中..."));
  bool stored = false;
  try {
    // The copy and the log text are made inside the try: if either throws a std::exception, the
    // flow still reaches the failure message and the dismiss instead of leaving the overlay up.
    TemplatePtr handed = t;
    if (asCopy) handed = saveAsCopy(*t, Scheduler::instance().nowMs());
    else log::smInfo(QStringLiteral("保存模板"), jsonText(t->toJson()));
    stored = co_await handOver(onSave, handed);
  } catch (const std::exception& e) {
    log::error(asCopy ? "save template as copy failed: " : "save template failed: ", e);
  }
  showResult(stored);
  Loading::dismissBusy();
  co_return stored;
}

}  // namespace

// Not a coroutine itself: the arguments move into store(), whose frame holds them by value while
// the opener works.
QCoro::Task<bool> save(TemplatePtr t, TemplateSaveCallback onSave) {
  return store(std::move(t), std::move(onSave), false);
}

QCoro::Task<bool> saveAs(TemplatePtr t, TemplateSaveCallback onSave) {
  return store(std::move(t), std::move(onSave), true);
}

}  // namespace TemplateEditSave
