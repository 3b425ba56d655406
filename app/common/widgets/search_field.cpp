#include "widgets/search_field.h"

#include <QLabel>

#include "widgets/style.h"

SearchField::SearchField(const QString& hint, QWidget* parent) : QLineEdit(parent) {
  setObjectName("searchField");
  setPlaceholderText(hint);
  setAccessibleName(hint);
  setFocusPolicy(Qt::StrongFocus);
  setFixedHeight(40);
  setClearButtonEnabled(false);
  setStyleSheet("SearchField { border: 1px solid #9e9e9e; border-radius: 4px; padding: 0 8px; background: white; }"
                "SearchField:focus { border: 2px solid palette(highlight); }");
  auto* glyph = new QLabel(this);
  glyph->setObjectName("searchGlyph");
  glyph->setPixmap(style::iconPixmap(icons::search, 20, QColor(0x61, 0x61, 0x61)));
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  glyph->setGeometry(10, 10, 20, 20);
  setTextMargins(26, 0, 0, 0);
}
