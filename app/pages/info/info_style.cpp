#include "info_style.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell_setup.h"
#include "widgets/accessible.h"

namespace info_pages {

namespace {
QString css(const QColor& c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}
}  // namespace

QColor primary() { return style::rgb(style::theme().colorScheme.primary); }

QColor primaryContainer() {
  const QRgb c = style::theme().colorScheme.primaryContainer;
  return c ? style::rgb(c) : primary();
}

QColor lineColor() {
  // The scheme has no tertiary colour; its outline is the secondary tone.
  const QRgb c = style::theme().colorScheme.outline;
  return c ? style::rgb(c) : QColor(0x9e, 0x9e, 0x9e);
}

QPushButton* button(const QString& text, const char* objectName, ButtonKind kind, char16_t icon) {
  auto* b = new QPushButton(text);
  b->setObjectName(QString::fromLatin1(objectName));
  b->setCursor(Qt::PointingHandCursor);
  b->setAutoDefault(false);
  b->setMinimumHeight(36);
  style::followTheme(b, [b, kind, icon] {
    const QColor p = primary();
    const QColor tonal = primaryContainer();
    QString sheet;
    QColor iconColour = p;
    switch (kind) {
      case ButtonKind::filled:
        sheet = QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 18px; padding: 8px 20px; }"
                               "QPushButton:hover, QPushButton:focus { background: %2; } QPushButton:disabled { background: #bdbdbd; }")
                    .arg(css(p), css(p.darker(120)));
        iconColour = Qt::white;
        break;
      case ButtonKind::tonal:
        sheet = QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 20px; padding: 8px 22px; }"
                               "QPushButton:hover, QPushButton:focus { background: %3; }")
                    .arg(css(tonal), css(p.darker(150)), css(tonal.darker(110)));
        iconColour = p.darker(150);
        break;
      case ButtonKind::outlined:
        sheet = QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid #9aa0a6; border-radius: 18px; padding: 6px 16px; }"
                               "QPushButton:hover, QPushButton:focus { background: %2; border-color: %1; }")
                    .arg(css(p), css(QColor(p.red(), p.green(), p.blue(), 20)));
        break;
      case ButtonKind::text:
      case ButtonKind::compactText:
        sheet = QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-radius: 16px; padding: %3; }"
                               "QPushButton:hover, QPushButton:focus { background: %2; }")
                    .arg(css(p), css(QColor(p.red(), p.green(), p.blue(), 28)),
                         kind == ButtonKind::text ? QStringLiteral("6px 12px") : QStringLiteral("4px 6px"));
        break;
    }
    b->setStyleSheet(sheet);
    if (icon) {
      b->setIcon(style::icon(icon, 18, iconColour));
      b->setIconSize(QSize(18, 18));
    }
  });
  return b;
}

QToolButton* iconButton(char16_t icon, const QString& tip, const char* objectName, int size, const QColor& colour) {
  auto* b = new QToolButton;
  b->setObjectName(QString::fromLatin1(objectName));
  Accessible::nameByToolTip(b, tip);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setIcon(style::icon(icon, size, colour));
  b->setIconSize(QSize(size, size));
  return b;
}

QLabel* boldLabel(const QString& text, int pixelSize) {
  auto* l = new QLabel(text);
  QFont f = l->font();
  f.setPixelSize(pixelSize);
  f.setBold(true);
  l->setFont(f);
  return l;
}

QLabel* errorLabel(const char* objectName) {
  auto* l = new QLabel;
  l->setObjectName(QString::fromLatin1(objectName));
  l->setStyleSheet(QStringLiteral("color: #b3261e; font-size: 12px;"));
  l->setVisible(false);
  return l;
}

void showError(QLabel* label, const QString& text) {
  label->setText(text);
  if (label->isVisibleTo(label->window()) == !text.isEmpty()) return;
  label->setVisible(!text.isEmpty());
  // A dialog follows its messages: it grows for them and, once its layout has taken the change in,
  // gives the room back when they go, so the rest of its content never stretches into the space.
  if (auto* dialog = qobject_cast<QDialog*>(label->window()); dialog && dialog->isVisible())
    QTimer::singleShot(0, dialog, [dialog] { dialog->adjustSize(); });
}

QFrame* divider(Qt::Orientation orientation) {
  auto* line = new QFrame;
  line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
  line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
  return line;
}

InfoDialog::InfoDialog(const char* objectName, const QString& title, QWidget* parent) : QDialog(parent) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(title);
  style::frameDialog(this);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(24, 16, 24, 16);
  l->setSpacing(12);
  auto* head = new QHBoxLayout;
  close_ = style::dialogCloseButton(this);
  head->addWidget(style::dialogTitle(title), 1);
  head->addWidget(close_);
  l->addLayout(head);
  body_ = new QVBoxLayout;
  body_->setSpacing(10);
  l->addLayout(body_, 1);
  buttons_ = new QHBoxLayout;
  buttons_->addStretch(1);
  buttons_->setSpacing(12);
  l->addLayout(buttons_);
}

void openDialog(QDialog* dialog) { Shell::openOnRoot(dialog); }

}  // namespace info_pages
