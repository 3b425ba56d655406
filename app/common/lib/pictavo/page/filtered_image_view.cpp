/*
 * Draws a picture through colour filters and a blur, fitted into the widget. The setters only
 * store values and ask for a repaint; paintEvent() then calls shown(), which compares the values
 * with those of the last render and filters again only on a difference. The source picture is
 * fixed at construction, so it is not part of that comparison.
 */
#include "pictavo/page/filtered_image_view.h"

#include <QPainter>
#include <cmath>

#include "pictavo/render/filtered_image.h"

namespace pictavo {

namespace {

QImage decoded(EditorImage& image) {
  try {
    return decodePicture(image.safeByteArray());
  } catch (const std::runtime_error&) {
    return QImage();  // shows nothing; the owner reports an unreadable picture
  }
}

}  // namespace

FilteredImageView::FilteredImageView(EditorImage image, ColorFilters filters, double blur, Fit fit, QWidget* parent)
    : FilteredImageView(decoded(image), std::move(filters), blur, fit, parent) {}

FilteredImageView::FilteredImageView(QImage picture, ColorFilters filters, double blur, Fit fit, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), filters_(std::move(filters)), blur_(blur), fit_(fit) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FilteredImageView::setFilters(ColorFilters filters) {
  filters_ = std::move(filters);
  update();
}

void FilteredImageView::setBlur(double blur) {
  blur_ = blur;
  update();
}

QRectF FilteredImageView::pictureRect() const {
  if (picture_.isNull() || width() <= 0 || height() <= 0) return {};
  const QSizeF s = picture_.size();
  // A 400 × 200 picture in a 100 × 100 widget: contain takes 0.25 and gives 100 × 50 at (0, 25);
  // cover takes 0.5 and gives 200 × 100 at (-50, 0).
  const double f = fit_ == Fit::contain ? std::min(width() / s.width(), height() / s.height())
                                        : std::max(width() / s.width(), height() / s.height());
  const QSizeF d = s * f;
  return QRectF(QPointF((width() - d.width()) / 2, (height() - d.height()) / 2), d);
}

const QImage& FilteredImageView::shown() {
  const QRectF r = pictureRect();
  const qreal dpr = devicePixelRatioF();
  // At least one pixel each way, so a very thin picture can still be scaled. A box 100 wide at
  // ratio 2 gives 200 pixels, and a blur of 3 becomes 6 below.
  const QSize px = (r.size() * dpr).toSize().expandedTo(QSize(1, 1));
  if (r.isEmpty()) {
    shown_ = QImage();
    return shown_;
  }
  if (px == shownFor_ && filters_ == shownFilters_ && blur_ == shownBlur_ && !shown_.isNull()) return shown_;
  ++renders_;
  const QImage scaled = picture_.size() == px ? picture_
                                               : picture_.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The blur is in editor units; the picture here has dpr × (its shown size / its box) pixels per unit.
  shown_ = filteredImage(scaled, filters_, blur_ * px.width() / r.width());
  shown_.setDevicePixelRatio(dpr);
  shownFor_ = px;
  shownFilters_ = filters_;
  shownBlur_ = blur_;
  return shown_;
}

void FilteredImageView::paintEvent(QPaintEvent*) {
  const QRectF r = pictureRect();
  if (r.isEmpty()) return;
  QPainter p(this);
  // With cover the picture's rectangle reaches past the widget.
  p.setClipRect(rect());
  p.drawImage(r, shown());
}

}  // namespace pictavo
