#pragma once
// Small pieces the task pages' cards and dialogs share.

#include <QString>

class QPushButton;

namespace refresh_widgets {

// A flat, rounded text button in the primary colour with a glyph before its text ("选择模板").
QPushButton* textButton(const QString& text, char16_t glyph, const char* objectName);

}  // namespace refresh_widgets
