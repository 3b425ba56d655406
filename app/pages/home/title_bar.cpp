#include "title_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "desktop/window_control.h"
#include "reactive/registry.h"
#include "shell_style.h"
#include "widgets/accessible.h"

namespace {

WindowControl* control() { return Registry::instance().tryFind<WindowControl>(); }

}  // namespace

CaptionButton::CaptionButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
  setFixedSize(30, 30);
  setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::TabFocus);
}

void CaptionButton::setKind(Kind k) {
  kind_ = k;
  update();
}

void CaptionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = shell::theme().dark;
  const bool hot = underMouse() || isDown() || hasFocus();
  if (hot) {
    const QColor bg = kind_ == Kind::close ? QColor(0xE8, 0x11, 0x23) : (dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(rect(), 4, 4);
  }
  const QColor fg = (hot && kind_ == Kind::close) ? Qt::white : (dark ? Qt::white : QColor(0x20, 0x20, 0x20));
  p.setPen(QPen(fg, 1.2));
  p.setBrush(Qt::NoBrush);
  const QPointF c = QRectF(rect()).center();
  switch (kind_) {
    case Kind::minimize:
      p.drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
      break;
    case Kind::maximize:
      p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
      break;
    case Kind::restore:
      p.drawRect(QRectF(c.x() - 5, c.y() - 3, 8, 8));
      p.drawPolyline(QPolygonF({QPointF(c.x() - 3, c.y() - 3), QPointF(c.x() - 3, c.y() - 5), QPointF(c.x() + 5, c.y() - 5),
                                QPointF(c.x() + 5, c.y() + 3), QPointF(c.x() + 3, c.y() + 3)}));
      break;
    case Kind::close:
      p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
      p.drawLine(QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() - 5, c.y() + 5));
      break;
  }
}

WindowButtons::WindowButtons(QWidget* parent) : QWidget(parent) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 5, 0);
  l->setSpacing(5);
  minimize_ = new CaptionButton(CaptionButton::Kind::minimize);
  maximize_ = new CaptionButton(CaptionButton::Kind::maximize);
  close_ = new CaptionButton(CaptionButton::Kind::close);
  Accessible::nameByToolTip(minimize_, QStringLiteral("最小化"));
  Accessible::nameByToolTip(close_, QStringLiteral("关闭"));
  minimize_->setObjectName("minimizeButton");
  maximize_->setObjectName("maximizeButton");
  close_->setObjectName("closeButton");
  l->addWidget(minimize_);
  l->addWidget(maximize_);
  l->addWidget(close_);
  connect(minimize_, &QAbstractButton::clicked, this, [] {
    if (auto* w = control()) w->isMinimized() ? w->restore() : w->minimize();
  });
  connect(maximize_, &QAbstractButton::clicked, this, [this] {
    if (auto* w = control()) w->isMaximized() ? w->unmaximize() : w->maximize();
    refresh();
  });
  connect(close_, &QAbstractButton::clicked, this, [] {
    if (auto* w = control()) w->close();
  });
  refresh();
}

void WindowButtons::refresh() {
  auto* w = control();
  const bool maxed = w && w->isMaximized();
  maximize_->setKind(maxed ? CaptionButton::Kind::restore : CaptionButton::Kind::maximize);
  Accessible::nameByToolTip(maximize_, maxed ? QStringLiteral("还原") : QStringLiteral("最大化"));
}

bool WindowButtons::event(QEvent* e) {
  if (e->type() == QEvent::Show) refresh();
  return QWidget::event(e);
}

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
  setObjectName("titleBar");
  setFixedHeight(40);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(10, 0, 0, 0);
  l->setSpacing(10);
  auto* logo = new QLabel;
  logo->setObjectName("logo");
  logo->setPixmap(QIcon(QStringLiteral(":/assets/icons/logo.ico")).pixmap(30, 30));
  logo->setFixedSize(30, 30);
  auto* name = new QLabel(QStringLiteral("Velmora"));
  name->setObjectName("appName");
  QFont f = name->font();
  f.setPixelSize(14);  // the small title style
  f.setWeight(QFont::Medium);
  name->setFont(f);
  buttons_ = new WindowButtons;
  l->addWidget(logo);
  l->addWidget(name);
  l->addStretch(1);
  l->addWidget(buttons_);
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ColorScheme& cs = shell::theme().colorScheme;
  p.fillRect(rect(), shell::rgb(cs.surface));
  // Elevation: a soft shadow along the bottom edge.
  for (int i = 0; i < 3; ++i) p.fillRect(0, height() - 1 - i, width(), 1, QColor(0, 0, 0, 28 - 8 * i));
}

void TitleBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  if (auto* w = control(); w && w->startSystemMove()) return;
  dragging_ = true;
  grab_ = e->globalPosition().toPoint() - QWidget::window()->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_) QWidget::window()->move(e->globalPosition().toPoint() - grab_);
}

void TitleBar::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }
