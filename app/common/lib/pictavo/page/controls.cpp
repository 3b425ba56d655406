/*
 * Implements the colour bar, buttons, progress ring, dialog, sheet header and popup menu. The bar
 * keeps its value as a position from 0 to 1: mouse and keyboard input both end in one method that
 * clamps it, repaints and reports, and the free functions convert between position and colour. The
 * other controls take callbacks, which they move into their click connections and skip when empty.
 */
#include "pictavo/page/controls.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "pictavo/page/icons.h"

namespace pictavo {

// ---- colour bar -----------------------------------------------------------------------------------

QList<QRgb> colorBarStops(PickMode mode) {
  if (mode == PickMode::greyscale) return {0xFF000000, 0xFFFFFFFF};
  // Nine stops make eight equal segments, so plain red sits at 2/8 = 0.25 and again at 1.
  return {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFFFFFF00, 0xFF00FF00,
          0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFF0000};
}

QRgb lerpColor(QRgb a, QRgb b, double t) {
  // Channels are truncated, not rounded: halfway from 0 to 255 gives 127. The clamp keeps them
  // valid if t leaves 0 to 1.
  const auto ch = [t](int x, int y) { return std::clamp(int(x + (y - x) * t), 0, 255); };
  return qRgba(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)), ch(qAlpha(a), qAlpha(b)));
}

QRgb colorAtPosition(const QList<QRgb>& stops, double x) {
  x = std::clamp(x, 0.0, 1.0);
  // At the very end the index below would be the last stop, and the one after it does not exist.
  if (x == 1) return stops.last();
  // Needs at least two stops, otherwise this divides by zero.
  const double s = 1.0 / double(stops.size() - 1);
  const int i = int(std::floor(x / s));
  // With the nine stops, 0.3125 lies in segment 2 at (0.3125 − 0.25) / 0.125 = 0.5, halfway from
  // red to yellow, which gives 0xFFFF7F00.
  return lerpColor(stops[i], stops[i + 1], (x - i * s) / s);
}

// Searches for the nearest colour by sampling each segment in steps of 0.01 and measuring the
// distance in red, green and blue; alpha is ignored. The result is therefore approximate for
// colours that are not on the bar.
double estimateColorPosition(const QList<QRgb>& stops, QRgb colour) {
  double best = std::numeric_limits<double>::infinity();
  double result = 0;
  const int segments = int(stops.size()) - 1;
  for (int i = 0; i < segments; ++i) {
    double segBest = std::numeric_limits<double>::infinity();
    double segT = 0;
    for (double t = 0; t <= 1; t += 0.01) {
      const QRgb c = lerpColor(stops[i], stops[i + 1], t);
      const double dr = qRed(c) - qRed(colour), dg = qGreen(c) - qGreen(colour), db = qBlue(c) - qBlue(colour);
      const double d = std::sqrt(dr * dr + dg * dg + db * db);
      if (d < segBest) {
        segBest = d;
        segT = t;
      }
    }
    // The strict comparison keeps the earliest of equal matches, so red gives 0.25 and not the red
    // at the far end.
    if (segBest < best) {
      best = segBest;
      result = (i + segT) / segments;
    }
  }
  return result;
}

QRgb pickedColor(PickMode mode, double position) {
  if (mode == PickMode::greyscale) {
    // Computed straight from the position: 0.5 gives 127 in all three channels.
    const int v = int(255 * std::clamp(position, 0.0, 1.0));
    return qRgba(v, v, v, 255);
  }
  return colorAtPosition(colorBarStops(mode), position);
}

BarColorPicker::BarColorPicker(PickMode mode, double length, QRgb initialColor, std::optional<double> initialPosition,
                               std::function<void(QRgb)> onColor, std::function<void(double)> onPosition,
                               QWidget* parent)
    : QWidget(parent),
      mode_(mode),
      stops_(colorBarStops(mode)),
      length_(length),
      onColor_(std::move(onColor)),
      onPosition_(std::move(onPosition)),
      grow_(Scheduler::instance(), QEasingCurve::InQuad) {
  // A given position wins over the colour, since the same colour can occur at two places on the
  // bar. Setting it here reports nothing to the callbacks.
  position_ = initialPosition ? *initialPosition : estimateColorPosition(stops_, initialColor);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("颜色"));
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

// The extra 12 in height is the thumb's own size: its top travels from 0 to the bar's length, so
// at position 1 it still fits.
QSize BarColorPicker::sizeHint() const { return QSize(int(kLeftPadding + 12 + 5), int(std::ceil(length_ + 12))); }

void BarColorPicker::setLength(double length) {
  length_ = length;
  // The fixed size was computed from the old length and has to be set again.
  setFixedSize(sizeHint());
  update();
}

void BarColorPicker::showEvent(QShowEvent*) {
  // The bar grows in on its first show only; hiding and showing it again does not replay the
  // animation.
  if (std::exchange(grown_, true)) return;
  grow_.forward(200, [this](double v) {
    growScale_ = v;
    update();
  });
}

void BarColorPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A bar painted before it was ever shown is drawn at full size.
  const double s = grown_ ? growScale_ : 1;
  // Grows in from the top centre.
  const double cx = width() / 2.0;
  // Scaling about x = cx and y = 0 takes a move to that point, the scale and the move back.
  p.translate(cx, 0);
  p.scale(s, s);
  p.translate(-cx, 0);

  // The bar is 8 wide and inset by 2, which centres it under the 12-wide thumb.
  const QRectF bar(kLeftPadding + 2, kBarTop, 8, length_);
  QLinearGradient g(bar.center().x(), bar.top(), bar.center().x(), bar.bottom());
  // Evenly spaced stops, as in colorAtPosition, so the colour drawn follows the same spacing as
  // the colour picked.
  for (int i = 0; i < stops_.size(); ++i) g.setColorAt(double(i) / (stops_.size() - 1), QColor::fromRgba(stops_[i]));
  QPainterPath barPath;
  barPath.addRoundedRect(bar, 4, 4);  // radius 10 on an 8-wide bar: fully round ends
  p.fillPath(barPath, g);

  const QRectF thumb(kLeftPadding, length_ * position_, 12, 12);
  // The thumb's shadow: 0x45000000, blur 3, spread 2.
  for (int i = 3; i >= 1; --i) {
    QColor c = QColor::fromRgba(0x45000000);
    c.setAlphaF(c.alphaF() / 3);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(thumb.adjusted(-1 - i, -1 - i, 1 + i, 1 + i));
  }
  // The pen is still off from the shadow loop, so the thumb has no outline.
  p.setBrush(Qt::white);
  p.drawEllipse(thumb);
  if (hasFocus()) {
    p.setPen(QPen(QColor::fromRgba(0xFF2196F3), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(thumb.adjusted(-2, -2, 2, 2));
  }
}

void BarColorPicker::mousePressEvent(QMouseEvent* e) { pickAt(e->position().y()); }
void BarColorPicker::mouseMoveEvent(QMouseEvent* e) {
  // Moves count only while a button is held. Dragging past either end keeps the thumb at that end,
  // because the position is clamped.
  if (e->buttons()) pickAt(e->position().y());
}

void BarColorPicker::keyPressEvent(QKeyEvent* e) {
  // The distance between neighbouring stops: 1/8 on the coloured bar, the whole bar in greyscale.
  const double segment = 1.0 / (stops_.size() - 1);
  switch (e->key()) {
    case Qt::Key_Up: pick(position_ - 1.0 / 64); break;
    case Qt::Key_Down: pick(position_ + 1.0 / 64); break;
    case Qt::Key_PageUp: pick(position_ - segment); break;
    case Qt::Key_PageDown: pick(position_ + segment); break;
    // Other keys go to the base class, which leaves them unaccepted so that a parent can handle
    // them.
    default: QWidget::keyPressEvent(e); return;
  }
}

// Takes a height in the widget's coordinates and converts it to a share of the bar's length.
void BarColorPicker::pickAt(double localY) { pick((localY - kBarTop) / length_); }

// Every input path ends here. The position is stored before any callback runs, so a listener that
// reads it gets the new value. Greyscale reports the colour alone; the coloured bar reports the
// position first and then the colour.
void BarColorPicker::pick(double position) {
  position_ = std::clamp(position, 0.0, 1.0);
  update();
  if (mode_ == PickMode::greyscale) {
    if (onColor_) onColor_(pickedColor(mode_, position_));
    return;
  }
  if (onPosition_) onPosition_(position_);
  if (onColor_) onColor_(colorAtPosition(stops_, position_));
}

// ---- buttons ------------------------------------------------------------------------------------------

FlatIconTextButton::FlatIconTextButton(const QString& iconName, const QString& label, std::function<void()> onPressed,
                                       const QString& key, QWidget* parent)
    : QToolButton(parent) {
  setObjectName(key);
  setText(label);
  // The namespace has to be written out, as the button's own icon() member would hide the free
  // function.
  setIcon(pictavo::icon(iconName, 22, Qt::white));
  setIconSize(QSize(22, 22));
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
  setMaximumHeight(56);
  QFont f = font();
  f.setPixelSize(10);
  setFont(f);
  setStyleSheet(QStringLiteral(
      "QToolButton { color: white; background: transparent; border: none; border-radius: 6px; padding: 2px 10px; }"
      "QToolButton:hover { background: rgba(255,255,255,28); }"
      "QToolButton:focus { background: rgba(255,255,255,40); }"
      "QToolButton:disabled { color: rgba(255,255,255,90); }"));
  // The callback is moved into the connection and lives as long as the button. The check is needed
  // because calling an empty std::function throws.
  connect(this, &QToolButton::clicked, this, [fn = std::move(onPressed)] {
    if (fn) fn();
  });
}

AppBarIconButton::AppBarIconButton(const QString& iconName, int iconSize, const QString& tooltip,
                                   std::function<void()> onPressed, const QString& key, QWidget* parent)
    : QToolButton(parent), iconName_(iconName), iconSize_(iconSize) {
  setObjectName(key);
  setToolTip(tooltip);
  // The button shows no text, so the tooltip also serves as its name for screen readers.
  setAccessibleName(tooltip);
  setIconSize(QSize(iconSize, iconSize));
  // Builds the first icon from the stored name and size, which the initialiser list has already
  // set.
  setIconColor(Qt::white);
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
  // The button is 20 larger than its icon, and the radius below is half of that: a 24 icon gives a
  // 44 button with radius 22, a full circle.
  setFixedSize(iconSize + 20, iconSize + 20);
  setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: %1px; }"
                               "QToolButton:hover { background: rgba(255,255,255,28); }"
                               "QToolButton:focus { background: rgba(255,255,255,40); }")
                    .arg((iconSize + 20) / 2));
  connect(this, &QToolButton::clicked, this, [fn = std::move(onPressed)] {
    if (fn) fn();
  });
}

// Icons are drawn in a fixed colour, so a new colour means making the icon again.
void AppBarIconButton::setIconColor(const QColor& colour) { setIcon(pictavo::icon(iconName_, iconSize_, colour)); }

PlatformCircularProgressIndicator::PlatformCircularProgressIndicator(QWidget* parent, QColor colour)
    : QWidget(parent), spin_(new QTimer(this)), colour_(colour) {
  // Only the look turns: a plain timer, not the scheduler, so virtual time never waits on it.
  spin_->setInterval(16);
  connect(spin_, &QTimer::timeout, this, [this] {
    // Qt measures arcs in sixteenths of a degree, so each tick turns the ring by 6 degrees. Sixty
    // ticks of 16 ms make a full turn in about a second, and the modulo keeps the value below one
    // turn.
    angle16_ = (angle16_ + 16 * 6) % (360 * 16);
    update();
  });
  // Clicks pass through to whatever lies under the ring.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlatformCircularProgressIndicator::paintRing(QPainter& p, const QRectF& rect, const QColor& colour, int angle16) {
  // A stroke of 4 at the toolkit's 36-pixel ring, thinner in a smaller box.
  const double w = std::clamp(4 * rect.width() / 36, 2.0, 4.0);
  // The painter belongs to the caller, so its pen and hints are restored at the end.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap));
  // A pen is centred on its path; insetting by half the stroke keeps the ring inside the
  // rectangle.
  const QRectF r = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
  // Positive angles run anticlockwise in Qt, so the negated start makes the three-quarter arc turn
  // clockwise.
  p.drawArc(r, -angle16, 270 * 16);
  p.restore();
}

void PlatformCircularProgressIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The ring uses the largest centred square, so it stays round in an oblong widget.
  const double side = std::min(width(), height());
  paintRing(p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), colour_, angle16_);
}

// The timer runs only between show and hide, so a hidden ring causes no wake-ups or repaints.
void PlatformCircularProgressIndicator::showEvent(QShowEvent*) { spin_->start(); }
void PlatformCircularProgressIndicator::hideEvent(QHideEvent*) { spin_->stop(); }

// ---- dialog -------------------------------------------------------------------------------------------

AdaptiveDialog::AdaptiveDialog(QWidget* parent, const QString& title, const QString& content,
                               QList<AdaptiveDialogAction> actions, const AdaptiveDialogTheme& theme)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("adaptiveDialog"));
  setWindowTitle(title);
  setAccessibleName(title);
  setModal(true);
  const QColor bg = QColor::fromRgba(theme.backgroundColor);
  const QColor fg = QColor::fromRgba(theme.foregroundColor);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new QWidget(this);
  // The style sheet selects the card by this name, which keeps its border and background off the
  // child widgets.
  card->setObjectName(QStringLiteral("adaptiveDialogCard"));
  // A plain frame: without a compositor a translucent window would show black corners.
  card->setStyleSheet(QStringLiteral("#adaptiveDialogCard { background: %1; border: 1px solid #5f6368; }"
                                     "QLabel { color: %2; background: transparent; }")
                          .arg(bg.name(QColor::HexArgb), fg.name(QColor::HexArgb)));
  outer->addWidget(card);
  auto* l = new QVBoxLayout(card);
  l->setContentsMargins(24, 24, 24, 16);
  l->setSpacing(16);
  auto* t = new QLabel(title, card);
  t->setObjectName(QStringLiteral("adaptiveDialogTitle"));
  QFont tf = t->font();
  tf.setPixelSize(22);
  t->setFont(tf);
  t->setWordWrap(true);
  l->addWidget(t);
  auto* c = new QLabel(content, card);
  c->setObjectName(QStringLiteral("adaptiveDialogContent"));
  QFont cf = c->font();
  cf.setPixelSize(14);
  c->setFont(cf);
  c->setWordWrap(true);
  l->addWidget(c);
  auto* row = new QHBoxLayout;
  // The stretch pushes the buttons to the right edge.
  row->addStretch(1);
  // The list was passed by value, so the callbacks can be moved out of it below.
  for (AdaptiveDialogAction& a : actions) {
    auto* b = new QPushButton(a.label, card);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #90CAF9; background: transparent; border: none;"
                                    " border-radius: 20px; padding: 0 14px; font-size: 14px; }"
                                    "QPushButton:hover, QPushButton:focus { background: rgba(144,202,249,40); }"));
    // The callback receives the dialog and decides whether to close it, for example through
    // closeWith. A button without a callback leaves the dialog open.
    connect(b, &QPushButton::clicked, this, [this, fn = std::move(a.onPressed)] {
      if (fn) fn(*this);
    });
    row->addWidget(b);
    buttons_ << b;
  }
  l->addLayout(row);
  setMinimumWidth(280);
  setMaximumWidth(560);
  // Closed by Escape or from outside: the value stays empty (neither action).
}

void AdaptiveDialog::closeWith(const QString& value) {
  // Stored before done(), which ends the modal loop and emits the finished signals, so the value
  // is already there for whoever reacts. Only the exact text "OK" counts as accepted.
  value_ = value;
  done(value == QLatin1String("OK") ? QDialog::Accepted : QDialog::Rejected);
}

// ---- sheet header, popup button, picture ----------------------------------------------------------------

BottomSheetHeaderRow::BottomSheetHeaderRow(const QString& title, bool dark, std::function<void()> closeSheet,
                                           QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 4, 0, 8);
  auto* t = new QLabel(title, this);
  title_ = t;
  QFont f = t->font();
  f.setPixelSize(20);
  f.setWeight(QFont::Bold);
  t->setFont(f);
  t->setWordWrap(true);
  // Limits a wrapped title to three lines. It relies on the font set above, as the line spacing is
  // read from it.
  t->setMaximumHeight(t->fontMetrics().lineSpacing() * 3);
  t->setStyleSheet(dark ? QStringLiteral("color: white;") : QStringLiteral("color: #1c1b1f;"));
  row->addWidget(t, 1);
  auto* b = new QToolButton(this);
  close_ = b;
  b->setObjectName(QStringLiteral("bottomSheetClose"));
  b->setToolTip(QStringLiteral("关闭"));
  b->setAccessibleName(QStringLiteral("关闭"));
  b->setIcon(pictavo::icon(QStringLiteral("close"), 20, dark ? Qt::white : Qt::black));
  b->setIconSize(QSize(20, 20));
  b->setFixedSize(26, 26);
  b->setCursor(Qt::PointingHandCursor);
  // Radius 13 on a 26-pixel button makes a circle. The colour's name() omits alpha, so the
  // background is opaque.
  b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 13px; }")
                       .arg(QColor::fromRgba(closeButtonColor(dark)).name()));
  connect(b, &QToolButton::clicked, this, [fn = std::move(closeSheet)] {
    if (fn) fn();
  });
  // Aligned to the top so that the button stays beside the first line when the title wraps.
  row->addWidget(b, 0, Qt::AlignTop);
}

QString BottomSheetHeaderRow::title() const { return title_->text(); }
void BottomSheetHeaderRow::setTitle(const QString& title) { title_->setText(title); }

PlatformPopupBtn::PlatformPopupBtn(QList<PopupMenuOption> options, const QString& title, QWidget* parent)
    : QToolButton(parent) {
  setObjectName(QStringLiteral("platformPopupBtn"));
  setToolTip(title);
  setAccessibleName(title);
  setIcon(pictavo::icon(QStringLiteral("more_vert"), 24, Qt::white));
  setIconSize(QSize(24, 24));
  setAutoRaise(true);
  // The menu opens on press, so the button needs no click handler of its own.
  setPopupMode(QToolButton::InstantPopup);
  // setMenu() does not take ownership, so the button is made the menu's parent to have it deleted
  // along with it.
  auto* menu = new QMenu(this);
  menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 16px; }"));
  for (PopupMenuOption& o : options) {
    QAction* a = menu->addAction(pictavo::icon(o.iconName, 24, Qt::black), o.label);
    // Each action keeps its own callback, and an option without one simply closes the menu.
    connect(a, &QAction::triggered, this, [fn = std::move(o.onTap)] {
      if (fn) fn();
    });
  }
  setMenu(menu);
}

}  // namespace pictavo
