/*
 * Shows the picture behind an observable path and lets the user preview or remove it. The buttons
 * and the circle share that one path: a change from anywhere repaints the circle, which reads the
 * path afresh on each paint.
 */
#include "avatar_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "card_pictures.h"
#include "info_style.h"
#include "widgets/image_preview.h"

namespace info_pages {

namespace {
constexpr int kSide = 80;

class Circle : public QWidget {
 public:
  explicit Circle(const ObservablePtr<QString>& path) : path_(path) { setFixedSize(kSide, kSide); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Sized in device pixels: at a scale of 1.5 the 80 wide circle is made 120 wide.
    const QImage pic = circlePicture(path_->value(), int(kSide * devicePixelRatioF()));
    p.drawImage(QRectF(rect()), pic.isNull() ? errorPicture() : pic);
  }

 private:
  ObservablePtr<QString> path_;
};
}  // namespace

AvatarWidget::AvatarWidget(ObservablePtr<QString> path, QWidget* parent) : QWidget(parent), path_(std::move(path)) {
  setObjectName(QStringLiteral("avatarWidget"));
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 4, 0, 4);
  l->setSpacing(0);
  picture_ = new Circle(path_);
  l->addWidget(picture_);
  l->addSpacing(10);
  // Compact, so that the picture and both buttons fit the side editor's value column.
  preview_ = button(QStringLiteral("预览"), "previewButton", ButtonKind::compactText);
  delete_ = button(QStringLiteral("删除"), "deleteAvatarButton", ButtonKind::compactText);
  l->addWidget(preview_);
  l->addWidget(delete_);
  l->addStretch(1);
  connect(preview_, &QPushButton::clicked, this, [this] { showImagePreview(this, path_->value()); });
  // Only empties the path; the repaint follows from the path's changed signal.
  connect(delete_, &QPushButton::clicked, this, [this] { path_->set(QString()); });
  path_->changed.connect(this, [this] { picture_->update(); });
}

// Makes the picture anew on each call, so the answer fits the path of that moment.
bool AvatarWidget::hasPicture() const { return !circlePicture(path_->value(), kSide).isNull(); }

}  // namespace info_pages
