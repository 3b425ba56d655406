#include "widgets/style.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QToolButton>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QPainterPath>

#include "reactive/registry.h"
#include "widgets/accessible.h"
#include "services/config_store.h"

namespace style {

QString iconFontFamily() {
  static const QString family = [] {
    const QStringList known = QFontDatabase::families();
    if (known.contains(QStringLiteral("Material Icons"))) return QStringLiteral("Material Icons");
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    const QStringList added = QFontDatabase::applicationFontFamilies(id);
    return added.isEmpty() ? QStringLiteral("Material Icons") : added.first();
  }();
  return family;
}

QPixmap iconPixmap(char16_t code, int size, const QColor& colour, bool outlined, qreal dpr) {
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f(iconFontFamily());
  f.setPixelSize(size);
  const QString glyph(QChar(static_cast<ushort>(code)));
  if (!outlined) {
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
  } else {
    QPainterPath path;
    const QFontMetricsF fm(f);
    const QRectF box = fm.boundingRect(glyph);
    path.addText(QPointF((size - fm.horizontalAdvance(glyph)) / 2.0, (size - box.height()) / 2.0 - box.top()), f, glyph);
    p.setPen(QPen(colour, qMax(1.0, size / 14.0)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  return pm;
}

QIcon icon(char16_t code, int size, const QColor& colour, bool outlined) {
  return QIcon(iconPixmap(code, size, colour, outlined));
}

void frameDialog(QDialog* dialog) {
  dialog->setWindowFlag(Qt::FramelessWindowHint);
  dialog->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #c8c8c8; }").arg(dialog->objectName()));
}

QLabel* dialogTitle(const QString& text) {
  auto* title = new QLabel(text);
  title->setObjectName("dialogTitle");
  QFont f = title->font();
  f.setPixelSize(20);
  title->setFont(f);
  return title;
}

namespace {

// Enter on a focused button presses it, as Space does. The dialogs' buttons are no auto-default
// (Enter in a field must not press whichever button comes first), and without this Enter on the
// button the operator tabbed to did nothing.
class EnterPresses : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    auto* b = qobject_cast<QAbstractButton*>(o);
    if (!b || (key != Qt::Key_Return && key != Qt::Key_Enter) || !b->isEnabled()) return false;
    b->animateClick();
    return true;
  }
};

void pressedByEnter(QAbstractButton* b) { b->installEventFilter(new EnterPresses(b)); }

}  // namespace

QToolButton* dialogCloseButton(QDialog* dialog, const QColor& colour) {
  auto* close = new QToolButton;
  close->setObjectName("closeIcon");
  Accessible::nameByToolTip(close, QStringLiteral("关闭"));
  close->setAutoRaise(true);
  close->setCursor(Qt::PointingHandCursor);
  close->setFocusPolicy(Qt::StrongFocus);
  close->setIcon(icon(icons::close, 22, colour));
  close->setIconSize(QSize(22, 22));
  QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
  pressedByEnter(close);
  return close;
}

QHBoxLayout* dialogHeader(QDialog* dialog, const QString& title) {
  auto* head = new QHBoxLayout;
  head->addWidget(dialogTitle(title), 1);
  head->addWidget(dialogCloseButton(dialog));
  return head;
}

QPushButton* outlinedButton(const QString& text, char16_t glyph, const char* objectName) {
  auto* b = new QPushButton(text);
  b->setObjectName(objectName);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setAutoDefault(false);
  pressedByEnter(b);
  b->setFixedHeight(40);
  followTheme(b, [b, glyph] {
    const QColor primary = rgb(theme().colorScheme.primary);
    b->setIcon(icon(glyph, 18, primary));
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid #79747e;"
                                    " border-radius: 20px; padding: 0 16px; }"
                                    "QPushButton:hover, QPushButton:focus { background: rgba(0,0,0,0.05); }")
                         .arg(primary.name()));
  });
  return b;
}

QPushButton* dialogButton(const QString& text, bool primary) {
  auto* b = new QPushButton(text);
  b->setCursor(Qt::PointingHandCursor);
  b->setMinimumSize(72, 36);
  // Enter belongs to the dialog's field (it submits), never to whichever button comes first.
  b->setAutoDefault(false);
  pressedByEnter(b);
  followTheme(b, [b, primary] {
    const QColor p = rgb(theme().colorScheme.primary);
    if (primary)
      b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 18px; padding: 0 18px; }"
                                      "QPushButton:hover, QPushButton:focus { background: %2; }"
                                      "QPushButton:disabled { background: #bdbdbd; }")
                           .arg(p.name(), p.darker(115).name()));
    else
      b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-radius: 18px; padding: 0 14px; }"
                                      "QPushButton:hover, QPushButton:focus { background: rgba(0,0,0,0.06); }")
                           .arg(p.name()));
  });
  return b;
}

QVBoxLayout* headedDialog(QDialog* dialog, const char* objectName, const QString& title, const QMargins& margins,
                          int spacing) {
  dialog->setObjectName(objectName);
  dialog->setWindowTitle(title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  frameDialog(dialog);
  auto* l = new QVBoxLayout(dialog);
  l->setContentsMargins(margins);
  l->setSpacing(spacing);
  l->addLayout(dialogHeader(dialog, title));
  return l;
}

DialogButtons addDialogButtons(QDialog* dialog, QBoxLayout* row, const QString& primaryText, const char* primaryKey) {
  DialogButtons b{dialogButton(QStringLiteral("关闭"), false), dialogButton(primaryText, true)};
  b.close->setObjectName("closeButton");
  b.primary->setObjectName(primaryKey);
  row->addWidget(b.close);
  row->addWidget(b.primary);
  QObject::connect(b.close, &QPushButton::clicked, dialog, &QDialog::reject);
  return b;
}

const ThemeData& theme() {
  if (auto* c = Registry::instance().tryFind<ConfigStore>()) return c->themeData.value();
  static const ThemeData fallback = ThemeData::fromSeed(ColorSeed(ColorSeed::baseColor).color());
  return fallback;
}

void followTheme(QObject* owner, std::function<void()> apply) {
  apply();
  if (auto* c = Registry::instance().tryFind<ConfigStore>()) c->themeData.changed.connect(owner, std::move(apply));
}

QColor withOpacity(QRgb c, double opacity) {
  QColor q = QColor::fromRgba(c);
  q.setAlphaF(float(opacity));
  return q;
}

}  // namespace style
