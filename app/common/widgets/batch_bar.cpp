#include "widgets/batch_bar.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

#include "widgets/accessible.h"
#include "widgets/style.h"

namespace {
constexpr int kFrameMs = 16;
}

BatchBar::BatchBar(QList<BatchAction> actions, QWidget* host) : QFrame(host) {
  setObjectName("batchBar");
  setFixedHeight(kHeight);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#batchBar { background: white; border-radius: 10px; }");
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(12);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 40));
  setGraphicsEffect(shadow);

  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(10, 5, 10, 5);
  l->setSpacing(10);
  const QColor iconColour(0x44, 0x47, 0x4e);
  for (BatchAction& a : actions) {
    auto* b = new QToolButton;
    b->setObjectName(a.objectName);
    Accessible::nameByToolTip(b, a.toolTip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setIcon(style::icon(a.icon, 24, a.colour.isValid() ? a.colour : iconColour));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(40, 40);
    const QColor hover = a.hover.isValid() ? a.hover : QColor(0, 0, 0, 20);
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                                    "QToolButton:hover, QToolButton:focus { background: rgba(%1,%2,%3,%4); }")
                         .arg(hover.red())
                         .arg(hover.green())
                         .arg(hover.blue())
                         .arg(hover.alpha()));
    connect(b, &QToolButton::clicked, this, [run = a.run] {
      if (run) run();
    });
    l->addWidget(b);
    buttons_ << b;
  }
  adjustSize();
  host->installEventFilter(this);
  hide();
  place();
}

QToolButton* BatchBar::button(const QString& objectName) const {
  for (QToolButton* b : buttons_)
    if (b->objectName() == objectName) return b;
  return nullptr;
}

void BatchBar::setShown(bool shown) {
  const int target = shown ? kShownGap : kHiddenGap;
  if (target == target_) return;
  target_ = target;
  from_ = gap_;
  startMs_ = Scheduler::instance().monotonicMs();
  if (shown) {
    show();
    raise();
  }
  step();
}

void BatchBar::step() {
  const qint64 elapsed = Scheduler::instance().monotonicMs() - startMs_;
  const double t = qBound(0.0, double(elapsed) / std::max(1, slideMs_), 1.0);
  gap_ = from_ + int(qRound((target_ - from_) * QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t)));
  place();
  if (t < 1.0) {
    // The last frame lands on the end of the slide.
    frame_.start(qBound<qint64>(1, qint64(slideMs_) - elapsed, qint64(kFrameMs)), [this] { step(); });
    return;
  }
  // Out of sight it takes no focus and says nothing to a screen reader.
  if (target_ == kHiddenGap) hide();
}

void BatchBar::place() {
  QWidget* host = parentWidget();
  if (!host) return;
  const QSize s = sizeHint();
  resize(s.width(), kHeight);
  move((host->width() - s.width()) / 2, host->height() - gap_ - kHeight);
}

bool BatchBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QFrame::eventFilter(watched, event);
}
