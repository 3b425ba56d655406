/*
 * Keeps the open waiting dialogs in one list, oldest first, and draws each as an overlay widget
 * that is a child of the page it covers. Hiding a dialog only starts its fade; the end of that
 * fade calls back to take it off the list, return the focus and delete the widget. Callbacks carry
 * handles rather than entries, because the list can change while a fade runs.
 */
#include "pictavo/page/loading_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "pictavo/page/controls.h"

namespace pictavo {

LoadingDialog& LoadingDialog::instance() {
  static LoadingDialog dialog;
  return dialog;
}

LoadingDialog::Handle LoadingDialog::show(QWidget* context, const PictavoConfigs& configs, const QString& message) {
  const Handle handle = ++next_;
  // The page owns the overlay as its parent, and the constructor reads its geometry, so `context`
  // must not be null.
  auto* w = new LoadingOverlayWidget(context, configs, message);
  // A page destroyed under its dialog takes the dialog out of the list.
  QObject::connect(w, &QObject::destroyed, [this, handle] { remove(handle); });
  entries_.push_back({handle, w, false});
  w->fadeIn();
  changed.fire();
  return handle;
}

void LoadingDialog::hide() {
  if (!entries_.empty()) startClosing(entries_.back());
  changed.fire();
}

void LoadingDialog::hide(Handle handle) {
  for (Entry& e : entries_)
    if (e.handle == handle) {
      startClosing(e);
      // Stop here: closing an entry whose widget is gone erases it, which invalidates the loop's
      // iterators.
      break;
    }
  changed.fire();
}

void LoadingDialog::startClosing(Entry& entry) {
  // Copied first, since `remove` erases the entry this reference points to.
  const Handle handle = entry.handle;
  if (!entry.widget) {
    remove(handle);
    return;
  }
  entry.widget->fadeOut([this, handle] { remove(handle); });
}

void LoadingDialog::remove(Handle handle) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [handle](const Entry& e) { return e.handle == handle; });
  // After a normal close, `destroyed` leads here a second time, when the entry is already gone.
  if (it == entries_.end()) return;
  QPointer<LoadingOverlayWidget> w = it->widget;
  entries_.erase(it);
  if (w) {
    // Focus goes back before hiding, because a hidden widget no longer has it and `returnFocus`
    // would do nothing. Deletion is deferred since this can run inside the widget's own fade
    // callback.
    w->returnFocus();
    w->hide();
    w->deleteLater();
  }
}

QWidget* LoadingDialog::widget(Handle handle) const {
  for (const Entry& e : entries_)
    if (e.handle == handle) return e.widget;
  return nullptr;
}

// ---- the dialog's widget ------------------------------------------------------------------------------

LoadingOverlayWidget::LoadingOverlayWidget(QWidget* context, const PictavoConfigs& configs, const QString& message)
    : QWidget(context), message_(message), textColor_(configs.imageEditorTheme.loadingDialog.textColor),
      spin_(new QTimer(this)) {
  setObjectName(QStringLiteral("loadingDialog"));
  setAccessibleName(message);
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(context->rect());
  context->installEventFilter(this);
  spin_->setInterval(16);
  connect(spin_, &QTimer::timeout, this, [this] {
    // In sixteenths of a degree: 96 per tick is 6°, so a turn takes 60 ticks, about 0.96 s.
    angle16_ = (angle16_ + 16 * 6) % (360 * 16);
    update(cardRect().toAlignedRect());
  });
  spin_->start();
  // Must be read before the overlay takes the focus below.
  previousFocus_ = QApplication::focusWidget();
  QWidget::show();
  raise();
  // The barrier is modal: the keyboard focus leaves the page beneath.
  setFocus(Qt::OtherFocusReason);
}

void LoadingOverlayWidget::returnFocus() {
  // Focus that has already moved elsewhere is left alone.
  if (!hasFocus()) return;
  // Back where it was, or to the page; never to whatever follows the dialog in the window.
  QWidget* to = previousFocus_ && previousFocus_->isVisible() && previousFocus_->isEnabled() ? previousFocus_.data()
                                                                                            : parentWidget();
  if (to) to->setFocus(Qt::OtherFocusReason);
}

void LoadingOverlayWidget::fadeIn() {
  fade_.forward(LoadingDialog::kFadeMs, [this](double v) {
    opacity_ = v;
    update();
  });
}

void LoadingOverlayWidget::fadeOut(std::function<void()> finished) {
  fade_.reverse(
      LoadingDialog::kFadeMs,
      [this](double v) {
        opacity_ = v;
        update();
      },
      std::move(finished));
}

QRectF LoadingOverlayWidget::cardRect() const {
  // At most 540 wide, with at least 24 free on each side: a page of 1000 gives 540, one of 400
  // gives 352.
  const double w = std::min(500.0 + 40, width() - 48.0);
  const double h = 40 + 3 + 32;
  return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

bool LoadingOverlayWidget::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return false;
}

// The barrier takes every pointer event and closes nothing.
void LoadingOverlayWidget::mousePressEvent(QMouseEvent* e) { e->accept(); }
void LoadingOverlayWidget::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void LoadingOverlayWidget::wheelEvent(QWheelEvent* e) { e->accept(); }

void LoadingOverlayWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setOpacity(opacity_);
  // The two opacities multiply: 0x8A is about 54%, so at a fade value of 0.5 the barrier dims by
  // about 27%.
  p.fillRect(rect(), QColor::fromRgba(0x8A000000));
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card = cardRect();
  QPainterPath path;
  path.addRoundedRect(card, 20, 20);
  // A dark card: the dialog's light text (0xFFE1E1E1) is legible on it.
  p.fillPath(path, QColor::fromRgba(0xFF2B2D30));
  const QRectF ring(card.left() + 20, card.top() + 16 + 3, 40, 40);
  PlatformCircularProgressIndicator::paintRing(p, ring, QColor::fromRgba(0xFF90CAF9), angle16_);
  QFont f = font();
  f.setPixelSize(16);
  p.setFont(f);
  p.setPen(QColor::fromRgba(textColor_));
  // In a card 540 wide the text starts 80 from its left edge and is 440 wide, leaving 20 at the
  // right.
  const QRectF text(ring.right() + 20, ring.top(), card.right() - 20 - (ring.right() + 20), ring.height());
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, message_);
}

}  // namespace pictavo
