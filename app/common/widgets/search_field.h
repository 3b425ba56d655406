#pragma once

#include <QLineEdit>

// The pages' search box: an outlined line edit with a search glyph in front, its hint also its
// accessible name. The glyph is a picture, not a control, so the keyboard goes straight to the text.
class SearchField : public QLineEdit {
 public:
  explicit SearchField(const QString& hint, QWidget* parent = nullptr);
};
