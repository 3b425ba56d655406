/*
 * Shows the picture processed by the tool, in two cached stages. placement fits the plain picture
 * to the current size and pixel ratio, and render runs the tool's callback on it into a pixmap.
 * Both are brought up to date from paintEvent, with `stale_` telling when the pixmap must be made
 * again; the layers are painted over it each time.
 */
#include "pictavo/tools/filter/filtered_picture_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "pictavo/page/layer_view.h"

namespace pictavo {

FilteredPictureView::FilteredPictureView(QImage picture, const EditorInitConfigs& init, Process process,
                                         QWidget* parent)
    : QWidget(parent), source_(std::move(picture)), init_(init), process_(std::move(process)) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TransformHelper FilteredPictureView::transformHelper() const {
  const QSizeF body(size());
  using S = StandaloneEditor<EditorInitConfigs>;
  return {S::getMinimumSize(init_.mainBodySize, body), S::getMinimumSize(init_.mainImageSize, body),
          S::getMinimumSize(body, init_.mainBodySize), init_.transformConfigs};
}

QTransform FilteredPictureView::mainBodyToView() const {
  const TransformHelper h = transformHelper();
  const double s = h.scale();
  // Applied left to right, this maps centre to centre. With a 400 × 600 body, scale 0.5 and a 300
  // × 400 view, (200, 300) lands on (150, 200) and (0, 0) on (50, 50).
  return QTransform::fromTranslate(-h.mainBodySize.width() / 2, -h.mainBodySize.height() / 2) *
         QTransform::fromScale(s, s) * QTransform::fromTranslate(width() / 2.0, height() / 2.0);
}

const StepPicturePlacement& FilteredPictureView::placement() {
  const qreal dpr = devicePixelRatioF();
  if (placedFor_ == size() && placedDpr_ == dpr) return placement_;
  placedFor_ = size();
  placedDpr_ = dpr;
  const TransformHelper h = transformHelper();
  CaptureContent c;
  c.source = source_;
  c.step.transformConfigs = init_.transformConfigs;
  c.bodySize = h.mainBodySize;
  c.infos = imageInfosFor(source_.size(), init_.transformConfigs, h.mainBodySize);
  // Must follow the assignment of `infos`, which would overwrite it.
  c.infos.renderedSize = h.mainImageSize;
  placement_ = placeStepPicture(c, mainBodyToView() * QTransform::fromScale(dpr, dpr));
  // The pixmap was made from the previous placement.
  stale_ = true;
  return placement_;
}

void FilteredPictureView::render() {
  const qreal dpr = devicePixelRatioF();
  const StepPicturePlacement& pl = placement();
  QImage out((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  if (!pl.picture.isNull() && !out.isNull()) {
    // Without a callback the plain picture is shown.
    const QImage shown = process_ ? process_(pl.picture, pl.pixelsPerUnit) : pl.picture;
    QPainter p(&out);
    drawStepPicture(p, pl, shown);
  }
  shown_ = QPixmap::fromImage(out);
  shown_.setDevicePixelRatio(dpr);
  // Cleared last, since placement above may have set it.
  stale_ = false;
}

void FilteredPictureView::refresh() {
  // Several calls before the next paint cost one processing run, because update only schedules the
  // paint.
  stale_ = true;
  update();
}

void FilteredPictureView::resizeEvent(QResizeEvent*) { stale_ = true; }

void FilteredPictureView::paintEvent(QPaintEvent* e) {
  // Comes before the test of `stale_`: a changed pixel ratio may arrive without a resize event,
  // and it is noticed here.
  placement();
  if (stale_) render();
  QPainter p(this);
  p.setClipRect(e->rect());
  p.drawPixmap(0, 0, shown_);
  if (!showLayers || init_.layers.empty()) return;
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  paintLayerStack(p, init_.layers, transformHelper(), QSizeF(size()), init_.configs);
}

}  // namespace pictavo
