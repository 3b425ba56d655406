#include "refresh_widgets.h"

#include <QPainter>
#include <QPushButton>
#include <QRect>
#include <algorithm>

#include "widgets/style.h"
#include "widgets/template_preview.h"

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

TemplatePreview* replacePreview(TemplatePreview* current, const TemplateConstPtr& t, QWidget* parent) {
  if (current && current->templ() == t) return current;
  delete current;
  if (!t) return nullptr;
  auto* preview = new TemplatePreview(t, parent);
  preview->setAttribute(Qt::WA_TransparentForMouseEvents);
  preview->show();
  return preview;
}

void fitPreview(TemplatePreview* preview, const QRect& box) {
  const Template& t = *preview->templ();
  const QSize fitted = QSize(std::max(1, t.width), std::max(1, t.height)).scaled(box.size(), Qt::KeepAspectRatio);
  const QPoint offset((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2);
  preview->setGeometry(QRect(box.topLeft() + offset, fitted));
}

Veil::Veil(std::function<bool()> shown, QColor colour, QWidget* parent)
    : QWidget(parent), shown_(std::move(shown)), colour_(colour) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Veil::paintEvent(QPaintEvent*) {
  if (!shown_()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour_);
  p.drawRoundedRect(QRectF(rect()), 10, 10);
}

}  // namespace refresh_widgets
