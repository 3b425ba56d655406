#pragma once
// The editor's two ways of handing a template to its opener. Each validates first (the failing
// block is left selected and the notice bar "校验失败" says why), shows "保存中..." while the opener
// stores, and says "保存成功" only when the opener reports the template stored, "保存失败"
// otherwise; the final dismiss closes only the busy ring, so that message stays its full time.

#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

#include "entities/template.h"
#include "value/value.h"

// Stores what the editor hands over; completes with whether it was stored.
using TemplateSaveCallback = std::function<QCoro::Task<bool>(TemplatePtr)>;

namespace TemplateEditSave {

// "保存": hands over the edited template itself. True when it was stored.
QCoro::Task<bool> save(TemplatePtr t, TemplateSaveCallback onSave);
// "另存为": hands over a copy (new id, the name with "_副本", created now). True when it was stored.
QCoro::Task<bool> saveAs(TemplatePtr t, TemplateSaveCallback onSave);

// The copy "另存为" hands over.
TemplatePtr saveAsCopy(const Template& t, qint64 nowMs);
// The notice bar of a failed validation.
void showValidationFailure(const QString& message);
// A value as JSON text, map keys in their order (for the log line of a save).
QString jsonText(const Value& v);

}  // namespace TemplateEditSave
