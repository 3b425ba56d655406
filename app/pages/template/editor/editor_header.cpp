/*
 * Builds the editor's title bar as one row of widgets on a painted white strip. The constructor
 * puts the back control and the title to the left of a stretch and the action buttons, made by a
 * shared helper, to its right. The bar connects no clicks itself: its owner reaches the buttons
 * through the getters and decides what they do.
 */
#include "editor_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "editor_icons.h"
#include "widgets/style.h"
#include "widgets/accessible.h"

namespace {
// "保存" is the page's main action, filled in the theme's colour; "另存为" is outlined.
QPushButton* actionButton(const QString& text, char16_t icon, const char* objectName, bool primary, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(objectName);
  b->setIconSize(QSize(18, 18));
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setAutoDefault(false);
  b->setMinimumHeight(36);
  // The icon and the style sheet both depend on the theme's primary colour, so they are set
  // together in this callback. The radius of 18 is half the minimum height of 36, which gives the
  // button round ends.
  style::followTheme(b, [b, icon, primary] {
    const QColor p = style::rgb(style::theme().colorScheme.primary);
    b->setIcon(style::icon(icon, 18, primary ? QColor(Qt::white) : p));
    if (primary)
      b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 18px; padding: 0 18px; }"
                                      "QPushButton:hover, QPushButton:focus { background: %2; }")
                           .arg(p.name(), p.darker(120).name()));
    else
      b->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 18px; padding: 0 16px; }"
                                      "QPushButton:hover, QPushButton:focus { background: %2; }")
                           .arg(p.name(), style::withOpacity(p.rgb(), 0.1).name(QColor::HexArgb)));
  });
  return b;
}
}  // namespace

EditorHeader::EditorHeader(bool offerSaveAs, QWidget* parent) : QWidget(parent) {
  setObjectName("editorHeader");
  setFixedHeight(60);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(12, 0, 20, 0);
  l->setSpacing(8);
  back_ = new QToolButton(this);
  back_->setObjectName("editorBack");
  back_->setAutoRaise(true);
  back_->setIcon(style::icon(editor_icons::arrowBack, 24, QColor(0x33, 0x33, 0x33)));
  back_->setIconSize(QSize(24, 24));
  back_->setFocusPolicy(Qt::StrongFocus);
  back_->setCursor(Qt::PointingHandCursor);
  Accessible::nameByToolTip(back_, QStringLiteral("返回"));
  auto* title = new QLabel(QStringLiteral("模板"), this);
  title->setObjectName("editorTitle");
  const TextStyle& style = style::theme().appBarTitle;
  title->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: %2; color: %3;")
                           .arg(style.fontSize)
                           .arg(style.fontWeight)
                           .arg(style::rgb(style.color).name()));
  l->addWidget(back_);
  l->addWidget(title);
  l->addStretch(1);
  // Without this branch saveAs_ stays null, so code that connects it has to test it first. The 20
  // comes on top of the layout's spacing of 8 and sets the two buttons apart.
  if (offerSaveAs) {
    saveAs_ = actionButton(QStringLiteral("另存为"), editor_icons::copy, "saveAs", false, this);
    l->addWidget(saveAs_);
    l->addSpacing(20);
  }
  save_ = actionButton(QStringLiteral("保存"), editor_icons::save, "save", true, this);
  l->addWidget(save_);
}

void EditorHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // Alpha 20 of 255 over white gives a light grey of about 235 per channel, so the fill has to
  // come first. The line lies on the last pixel row, 59 in a bar 60 high.
  p.setPen(QColor(0, 0, 0, 20));
  p.drawLine(rect().bottomLeft(), rect().bottomRight());
}
