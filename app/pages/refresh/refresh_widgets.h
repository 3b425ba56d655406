#pragma once
// Small pieces the task pages' cards and dialogs share.

#include <QString>

#include "entities/template.h"

class QPushButton;
class QRect;
class QWidget;
class TemplatePreview;

namespace refresh_widgets {

// A flat, rounded text button in the primary colour with a glyph before its text ("选择模板").
QPushButton* textButton(const QString& text, char16_t glyph, const char* objectName);

// A preview of `t` in `parent` that lets the pointer through, in place of `current` (kept when it shows
// `t` already, deleted otherwise); none without a template.
TemplatePreview* replacePreview(TemplatePreview* current, const TemplateConstPtr& t, QWidget* parent);
// `preview` in its template's proportions, as large as `box` allows and centred in it.
void fitPreview(TemplatePreview* preview, const QRect& box);

}  // namespace refresh_widgets
