#pragma once
// The look the information pages add to the shared style: buttons, labels and the dialog frame.

#include <QColor>
#include <QDialog>
#include <QString>

#include "widgets/style.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace info_pages {

inline constexpr char16_t kSaveGlyph = 0xe161;
inline const QColor kIconInk(0x44, 0x47, 0x4e);

QColor primary();
// The primary container colour (the primary colour when the theme has none).
QColor primaryContainer();
// Grid lines of the cards: the theme's tertiary colour, or its secondary one.
QColor lineColor();

// compactText: a text button with little padding, for a tight row.
enum class ButtonKind { filled, tonal, outlined, text, compactText };
QPushButton* button(const QString& text, const char* objectName, ButtonKind kind, char16_t icon = 0);
// An icon-only button; its tooltip is its accessible name.
QToolButton* iconButton(char16_t icon, const QString& tip, const char* objectName, int size = 22,
                        const QColor& colour = kIconInk);
QLabel* boldLabel(const QString& text, int pixelSize = 14);
// The red line under a form field that shows its validator's answer; hidden while empty.
QLabel* errorLabel(const char* objectName);
void showError(QLabel* label, const QString& text);
QFrame* divider(Qt::Orientation orientation = Qt::Horizontal);

// A frameless dialog of the information pages: a title row with its close button ("关闭"), the
// content, and a right-aligned row of buttons. It deletes itself once closed.
class InfoDialog : public QDialog {
 public:
  InfoDialog(const char* objectName, const QString& title, QWidget* parent = nullptr);

  QVBoxLayout* body() const { return body_; }
  QHBoxLayout* buttons() const { return buttons_; }
  QToolButton* closeButton() const { return close_; }

 private:
  QVBoxLayout* body_;
  QHBoxLayout* buttons_;
  QToolButton* close_;
};

// Opens a dialog modal over the window; returns at once.
void openDialog(QDialog* dialog);

}  // namespace info_pages
