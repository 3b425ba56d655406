#include "template_item.h"

#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

#include "entities/ble_device.h"
#include "entities/template.h"
#include "preview_template.h"
#include "refresh_widgets.h"
#include "shell_setup.h"
#include "widgets/style.h"
#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/template_preview.h"

namespace {

constexpr char16_t kEye = 0xe8f4;  // visibility
constexpr int kEyeSize = 26;

// The eye: drawn only while the veil shows, but always in the tab order so the keyboard reaches it.
class EyeButton : public QToolButton {
 public:
  EyeButton(const TemplateItem* item, QWidget* parent) : QToolButton(parent), item_(item) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!item_->veiled()) return;
    if (hasFocus()) {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(Qt::white, 1.5));
      p.setBrush(QColor(0, 0, 0, 60));
      p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    QToolButton::paintEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    QToolButton::focusInEvent(e);
    parentWidget()->update();
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QToolButton::focusOutEvent(e);
    parentWidget()->update();
    update();
  }

 private:
  const TemplateItem* item_;
};

}  // namespace

TemplateItem::TemplateItem(RefreshContentPtr content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {
  setObjectName("templateItem");
  setMinimumSize(60, 40);
  // Black at 10 % while the tile is hovered or its eye has the keyboard focus.
  veil_ = new refresh_widgets::Veil([this] { return veiled(); }, QColor(0, 0, 0, 26), this);
  eye_ = new EyeButton(this, this);
  eye_->setObjectName("previewTemplateButton");
  Accessible::nameByToolTip(eye_, QStringLiteral("预览"));
  eye_->setAutoRaise(true);
  eye_->setIcon(style::icon(kEye, kEyeSize, Qt::white));
  eye_->setIconSize(QSize(kEyeSize, kEyeSize));
  eye_->setFixedSize(kEyeSize + 12, kEyeSize + 12);
  eye_->setCursor(Qt::PointingHandCursor);
  eye_->setFocusPolicy(Qt::TabFocus);
  eye_->setStyleSheet("QToolButton { border: none; background: transparent; }");
  connect(eye_, &QToolButton::clicked, this, [this] { openPreview(); });
  contentChanged();
}

TemplateItem::~TemplateItem() { log::info(QStringLiteral("TemplateItem dispose 11111111111")); }

bool TemplateItem::veiled() const { return hovered_ || (eye_ && eye_->hasFocus()); }

void TemplateItem::contentChanged() {
  deviceSub_ = content_->bleDevice ? content_->bleDevice->listen([this] {
    synchronizationBleDevice();
  })
                                   : Subscription();
  synchronizationBleDevice();
  preview_ = refresh_widgets::replacePreview(preview_, content_->template_, this);
  veil_->raise();
  eye_->raise();
  eye_->setEnabled(preview_ != nullptr);
  layoutChildren();
}

void TemplateItem::synchronizationBleDevice() {
  if (!content_->template_ || !content_->bleDevice) return;
  // A device without manufacturer data shows "--" in its version and battery fields.
  content_->template_->displayBleDevice(content_->bleDevice->value());
}

void TemplateItem::layoutChildren() {
  veil_->setGeometry(rect());
  eye_->move(width() / 2 - eye_->width() / 2, height() / 2 - eye_->height() / 2);
  if (preview_) refresh_widgets::fitPreview(preview_, rect());
}

void TemplateItem::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  hovered_ = true;
  veil_->update();
  eye_->update();
}

void TemplateItem::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  hovered_ = false;
  veil_->update();
  eye_->update();
}

void TemplateItem::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layoutChildren();
}

void TemplateItem::openPreview() {
  if (!content_->template_) return;
  auto* dialog = new PreviewTemplate(content_->template_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  Shell::openOnRoot(dialog);
}
