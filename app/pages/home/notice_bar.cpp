/*
 * Shows notices in a bar that follows the main window and closes on a timer, and builds message
 * dialogs that open through Shell. notice() fills in texts and colours before it places and shows
 * the bar. An event filter on the window moves the bar along and closes it when the window is
 * hidden or minimised. There is no queue: a new notice replaces the current one.
 */
#include "notice_bar.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "shell_setup.h"
#include "shell_style.h"

namespace {
constexpr int kMargin = 20;
}

// A window of its own above the main window and its dialogs: a dialog is a small window of its own,
// and a bar inside it would cover its content and buttons.
NoticeBar::NoticeBar(QWidget* window, Scheduler& scheduler)
    : QWidget(window, Qt::ToolTip | Qt::FramelessWindowHint), window_(window), timer_(scheduler) {
  setObjectName("noticeBar");
  // Showing the bar must not activate it, or typing in the window below would be interrupted.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(16, 10, 16, 10);
  l->setSpacing(4);
  icon_ = new QLabel;
  icon_->setObjectName("noticeIcon");
  title_ = new QLabel;
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  text_ = new QLabel;
  text_->setWordWrap(true);
  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  head->addWidget(icon_);
  head->addWidget(title_, 1);
  l->addLayout(head);
  l->addWidget(text_);
  window->installEventFilter(this);
  hide();
}

void NoticeBar::notice(const Notice& n) {
  // Kept whole, because place() needs its position and maximum width again whenever the window
  // moves or resizes.
  current_ = n;
  title_->setText(n.title);
  text_->setText(n.message);
  const ColorScheme& cs = shell::theme().colorScheme;
  QColor fg;
  if (n.background) {
    // A background given by the notice wins over its tone, and its lightness picks the text
    // colour: a grey of 200 has about 0.78 and gets black, a grey of 100 about 0.39 and gets
    // white.
    background_ = QColor::fromRgba(*n.background);
    fg = background_.lightnessF() > 0.6 ? Qt::black : Qt::white;
  } else if (n.tone == Notice::Tone::primaryContainer) {
    background_ = shell::rgb(cs.primaryContainer);
    fg = shell::rgb(cs.onPrimaryContainer);
  } else if (n.tone == Notice::Tone::errorContainer) {
    background_ = shell::rgb(cs.errorContainer);
    fg = shell::rgb(cs.onErrorContainer);
  } else {
    background_ = QColor(0x32, 0x32, 0x36);
    fg = Qt::white;
  }
  const QString style = QStringLiteral("color: %1; background: transparent;").arg(fg.name());
  title_->setStyleSheet(style);
  text_->setStyleSheet(style);
  if (n.icon == Notice::Icon::none) {
    icon_->hide();
  } else {
    // An error icon takes the scheme's error colour except on an error container or a background
    // of the notice's own; there, like an info icon, it takes the text colour.
    const QColor tint = n.icon == Notice::Icon::error && n.tone != Notice::Tone::errorContainer && !n.background
                            ? shell::rgb(cs.error)
                            : fg;
    icon_->setPixmap(shell::iconPixmap(n.icon == Notice::Icon::error ? icons::error : icons::info, 20, tint));
    icon_->show();
  }
  // Like the rest of the window, a bar is not seen while the window is hidden.
  if (!window_->isVisible() || window_->isMinimized()) {
    // This also ends a bar left from an earlier notice. The labels are already filled, but title()
    // and text() return empty strings while nothing shows.
    closeBar();
    return;
  }
  // Placed before it is shown, so it does not appear elsewhere first and jump.
  place();
  show();
  raise();
  timer_.start(n.durationMs, [this] { closeBar(); });
}

void NoticeBar::closeBar() {
  timer_.cancel();
  hide();
}

QString NoticeBar::title() const { return isShowing() ? current_.title : QString(); }
QString NoticeBar::text() const { return isShowing() ? current_.message : QString(); }

void NoticeBar::place() {
  QWidget* w = window_;
  // With a maximum of 400, a window 1000 wide gives a bar of 400 at x = 300; a window 360 wide
  // gives 320 at x = 20.
  const int width = qMin(current_.maxWidth, w->width() - 2 * kMargin);
  // The width comes first, because the message wraps and the height found by adjustSize() depends
  // on it. The bottom position below needs that height.
  setFixedWidth(width);
  adjustSize();
  const int x = (w->width() - width) / 2;
  const int y = current_.position == Notice::Position::top ? kMargin + 40 : w->height() - height() - kMargin;
  // The bar is a window of its own, so it moves in screen coordinates.
  move(w->mapToGlobal(QPoint(x, y)));
}

void NoticeBar::message(const MessageDialog& d) {
  auto* dlg = new QDialog(window_);
  dlg->setObjectName("messageDialog");
  shell::frameDialog(dlg);
  // No pointer to the dialog is kept here; it deletes itself on closing.
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowTitle(d.title);
  dlg->setModal(true);
  auto* l = new QVBoxLayout(dlg);
  auto* title = new QLabel(d.title);
  title->setAlignment(Qt::AlignCenter);
  QFont f = title->font();
  f.setPixelSize(18);
  f.setBold(true);
  title->setFont(f);
  auto* body = new QLabel(d.content);
  body->setWordWrap(true);
  body->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* scroll = new QScrollArea;
  scroll->setWidget(body);
  // Lets the label follow the width of the scroll area, so long content wraps and scrolls
  // downwards while the button stays in view.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* button = new QPushButton(d.button);
  QObject::connect(button, &QPushButton::clicked, dlg, &QDialog::accept);
  l->addWidget(title);
  l->addWidget(scroll, 1);
  l->addWidget(button, 0, Qt::AlignRight);
  dlg->resize(420, 260);
  Shell::openOnRoot(dlg);
}

bool NoticeBar::eventFilter(QObject* watched, QEvent* e) {
  if (watched != window_ || !isVisible()) return false;
  if (e->type() == QEvent::Resize || e->type() == QEvent::Move) place();
  if (e->type() == QEvent::Hide || (e->type() == QEvent::WindowStateChange && window_->isMinimized())) closeBar();
  return false;
}

void NoticeBar::resizeEvent(QResizeEvent*) {
  // Rounded without a translucent window, which needs a compositor on X11.
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), 10, 10);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void NoticeBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The same rectangle and radius as the mask in resizeEvent(); change both together, or the
  // painted corners and the window's shape no longer match.
  path.addRoundedRect(QRectF(rect()), 10, 10);
  p.fillPath(path, background_);
}
