/*
 * Lays a child widget over the whole window of a given widget and paints a picture on it that can
 * be zoomed and dragged. current() holds the one overlay: showImagePreview() fills it,
 * hideImagePreview() empties it, and it becomes null by itself if the window is destroyed with the
 * overlay in it. The position on screen is worked out anew in pictureRect() from the window's
 * size, zoom_ and pan_, so the input handlers just change those values and ask for a repaint.
 */
#include "widgets/image_preview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QWheelEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "values/asset_files.h"

namespace {

class ImagePreviewOverlay : public QWidget {
 public:
  ImagePreviewOverlay(QWidget* window, const QString& picture)
      : QWidget(window), image_(AssetFiles::load(picture)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("imagePreview"));
    back_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack),
                            QCoreApplication::translate("QShortcut", "Back"), this);
    back_->setObjectName(QStringLiteral("imagePreviewBack"));
    back_->setCursor(Qt::PointingHandCursor);
    back_->setStyleSheet(QStringLiteral(
        "QPushButton { background: #FFFFFF; color: #000000; border-radius: 20px; padding: 10px 18px; }"));
    connect(back_, &QPushButton::clicked, [] { hideImagePreview(); });
    if (image_.isNull()) showFailure();
    // The overlay is in no layout, so it watches the window to follow its size. The filter sees
    // later resizes only, hence the explicit setGeometry() next.
    window->installEventFilter(this);
    setGeometry(window->rect());
    placeButton();
    raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) {
      setGeometry(parentWidget()->rect());
      placeButton();
    }
    // False lets the window handle the event as usual.
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 128));
    if (image_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), image_);
  }

  void wheelEvent(QWheelEvent* e) override {
    if (image_.isNull()) return;
    // Zoom about the pointer: the point under it stays put.
    const QPointF at = e->position();
    const QRectF before = pictureRect();
    // A wheel notch of 120 units gives 1.0015^120, about 1.2 times the size; a negative delta
    // shrinks by the same ratio. The clamp below keeps the zoom between 0.2 and 20.
    const qreal factor = std::pow(1.0015, e->angleDelta().y());
    const qreal next = std::clamp(zoom_ * factor, 0.2, 20.0);
    const QPointF rel((at.x() - before.left()) / before.width(), (at.y() - before.top()) / before.height());
    zoom_ = next;
    const QRectF after = pictureRect();
    // Say the picture spans x 100 to 500 and the pointer is at 200, so rel is 0.25. Doubling the
    // zoom about the centre gives -100 to 700 and moves that point to 100; adding 200 - 100 to
    // pan_ brings it back under the pointer.
    pan_ += at - QPointF(after.left() + rel.x() * after.width(), after.top() + rel.y() * after.height());
    update();
  }
  void mousePressEvent(QMouseEvent* e) override { dragFrom_ = e->position(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    pan_ += e->position() - dragFrom_;
    // Each move adds just the step since the last one, so the start point has to advance too.
    dragFrom_ = e->position();
    update();
  }

 private:
  // The picture fitted inside the window (whole picture visible), then zoomed and panned.
  QRectF pictureRect() const {
    // A 400x200 picture in an 800x600 window fits as 800x400 with its top at 100. pan_ is in
    // window pixels and is added after centring.
    const QSizeF fitted = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatio) * zoom_;
    return {QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2) + pan_, fitted};
  }

  // A white error icon (50) above "加载失败" (white, 24), centred.
  void showFailure() {
    QPixmap icon(50, 50);
    icon.fill(Qt::transparent);
    {
      QPainter p(&icon);
      p.setRenderHint(QPainter::Antialiasing);
      QPainterPath disc;
      disc.addEllipse(QRectF(4, 4, 42, 42));
      QPainterPath mark;
      mark.addRect(QRectF(22.5, 13, 5, 15));
      mark.addRect(QRectF(22.5, 32, 5, 5));
      // The exclamation mark is cut out of the disc, so the backdrop shows through it. The block
      // ends the painter before the pixmap is handed to the label.
      p.fillPath(disc.subtracted(mark), Qt::white);
    }
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon);
    auto* text = new QLabel(QStringLiteral("加载失败"), this);
    text->setStyleSheet(QStringLiteral("color: #FFFFFF; font-size: 24px;"));
    // The back button is not added to this layout, so placeButton() alone positions it.
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(iconLabel, 0, Qt::AlignHCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch();
  }

  void placeButton() {
    // The size must be settled first, as the move uses it to leave 16 pixels to the right and
    // bottom edges.
    back_->adjustSize();
    back_->move(width() - back_->width() - 16, height() - back_->height() - 16);
  }

  QImage image_;
  QPushButton* back_ = nullptr;
  qreal zoom_ = 1.0;
  QPointF pan_;
  QPointF dragFrom_;
};

QPointer<ImagePreviewOverlay>& current() {
  static QPointer<ImagePreviewOverlay> overlay;
  return overlay;
}

}  // namespace

void showImagePreview(QWidget* context, const QString& picture) {
  if (current() || !context) return;
  QWidget* window = context->window();
  current() = new ImagePreviewOverlay(window, picture);
  current()->show();
}

void hideImagePreview() {
  if (ImagePreviewOverlay* overlay = current()) {
    // Cleared at once, so a new preview can open before the old one is deleted. The deletion is
    // deferred because this also runs from the click of the back button, a child of the overlay.
    current() = nullptr;
    overlay->hide();
    overlay->deleteLater();
  }
}

QWidget* currentImagePreview() { return current(); }
