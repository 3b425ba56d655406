#include "refresh_widgets.h"

#include <QPushButton>

#include "widgets/style.h"

namespace refresh_widgets {

QPushButton* textButton(const QString& text, char16_t glyph, const char* objectName) {
  auto* b = new QPushButton(text);
  b->setObjectName(objectName);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setAutoDefault(false);
  style::followTheme(b, [b, glyph] {
    const QColor primary = style::rgb(style::theme().colorScheme.primary);
    b->setIcon(style::icon(glyph, 18, primary));
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; border-radius: 16px;"
                                    " padding: 6px 12px; }"
                                    "QPushButton:hover, QPushButton:focus { background: rgba(0,0,0,0.06); }")
                         .arg(primary.name()));
  });
  return b;
}

}  // namespace refresh_widgets
