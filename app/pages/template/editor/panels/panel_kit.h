#pragma once
// Small pieces the editor's panels share: headings with their section bar, collapsible groups,
// input filters, form mounts for the delayed validation, icons and colours.

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <QValidator>
#include <QWidget>
#include <functional>

#include "editor_icons.h"
#include "entities/form_validation.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace panel {

QIcon icon(char16_t code, int size, const QColor& colour = QColor(0x44, 0x44, 0x44));
QColor primary();
QColor sectionColour();

// A bold label.
QLabel* title(const QString& text, int pointSize = 0);
// The section bar followed by a bold title.
QWidget* heading(const QString& text);
QWidget* divider();

// A group whose title (the section bar and a bold text) folds its content away; starts expanded.
class CollapsibleGroup : public QWidget {
 public:
  CollapsibleGroup(const QString& title, QWidget* content, QWidget* parent = nullptr);
  bool expanded() const;
  void setExpanded(bool on);
  QToolButton* toggle() const { return toggle_; }

 private:
  QToolButton* toggle_;
  QWidget* content_;
};

// Rewrites every edit of a line edit through `filter` (so a paste keeps only what the filter lets
// through), instead of refusing it.
class FilterValidator : public QValidator {
 public:
  FilterValidator(std::function<QString(const QString&)> filter, QObject* parent)
      : QValidator(parent), filter_(std::move(filter)) {}
  State validate(QString& input, int& pos) const override;

 private:
  std::function<QString(const QString&)> filter_;
};

// Mounts a form's validate call under its key while `owner` lives, and unmounts it only when it is
// still this owner's (a newer panel for the same block may have mounted meanwhile).
class FormMount {
 public:
  FormMount(FormKey key, std::function<void()> validate);
  ~FormMount();
  FormMount(const FormMount&) = delete;
  FormMount& operator=(const FormMount&) = delete;

 private:
  FormKey key_;
  quint64 token_;
};

// A single-line field inside a bordered box with a fixed prefix text (like "X: "), as one control.
class PrefixedField : public QWidget {
 public:
  PrefixedField(const QString& prefix, QWidget* parent = nullptr);
  QLineEdit* edit() const { return edit_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLineEdit* edit_;
};

// A scrolling column as the panels use it: no frame, no horizontal scrolling, its scroll bar named and
// reachable from the keyboard.
void scrolling(QScrollArea* area, QWidget* content);

// The standard field look of the panels.
QString fieldStyle();

}  // namespace panel
