/*
 * Paints a small preview of one block and keeps it current. Signals of the block lead to
 * changed(), which renews the tooltip, restarts the marquee and asks for a repaint. The timer just
 * triggers repaints; how far the text has moved is worked out from the clock while painting, so
 * late frames make it jerk but not slow down.
 */
#include "layer_preview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "time/scheduler.h"
#include "widgets/template_painter.h"

namespace {
constexpr double kPadding = 6;
constexpr double kTextPx = 14;

bool showsText(BlockType t) { return t == BlockType::text || t == BlockType::qrCode; }

// For blocks that show a picture: an image block has its own source, while the other kind keeps
// the path in its form value.
QString picturePath(const AbstractBlock& b) {
  if (b.type() == BlockType::image) return static_cast<const ImageBlock&>(b).src();
  return b.keyValueForm.value->value();
}
}  // namespace

LayerPreview::LayerPreview(BlockPtr block, QWidget* parent) : QWidget(parent), block_(std::move(block)) {
  setFixedHeight(30);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // At 30 pixels a second, 33 milliseconds move the text by about one pixel per frame.
  frame_.setInterval(33);
  QObject::connect(&frame_, &QTimer::timeout, this, [this] { update(); });
  auto on = [this] { changed(); };
  AbstractBlock& b = *block_;
  subscriptions_.push_back(b.keyValueForm.value->changed.subscribe(on));
  // The casts rest on type() matching the block's class. Whatever else textFont() and the painting
  // read has to be subscribed to here, or the preview would go stale.
  if (b.type() == BlockType::text) {
    auto& t = static_cast<TextBlock&>(b);
    for (Signal<>* s : {&t.fontFamily.changed, &t.fontWeight.changed, &t.fontStyle.changed, &t.textDecoration.changed,
                        &t.color.changed})
      subscriptions_.push_back(s->subscribe(on));
  } else if (b.type() == BlockType::image) {
    subscriptions_.push_back(static_cast<ImageBlock&>(b).src.changed.subscribe(on));
  }
  changed();
}

QString LayerPreview::text() const {
  if (!showsText(block_->type())) return {};
  QString t = block_->keyValueForm.value->value();
  // The preview is a single line, so line breaks become spaces. Measuring, painting and the
  // tooltip all use this form.
  t.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return t;
}

QFont LayerPreview::textFont() const {
  if (block_->type() == BlockType::text)
    return TemplatePainter::textFont(static_cast<const TextBlock&>(*block_), kTextPx, this);
  QFont f = font();
  f.setPixelSize(int(kTextPx));
  return f;
}

QRectF LayerPreview::textArea() const { return QRectF(rect()).adjusted(kPadding, 1, -kPadding, -1); }

bool LayerPreview::scrolls() const {
  if (!showsText(block_->type())) return false;
  return QFontMetricsF(textFont()).horizontalAdvance(text()) > textArea().width();
}

double LayerPreview::scrollOffset() const {
  if (!scrolls()) return 0;
  const double period = QFontMetricsF(textFont()).horizontalAdvance(text()) + kGap;
  const double elapsed = double(Scheduler::instance().monotonicMs() - marqueeStart_) / 1000.0;
  // For a text 200 wide the period is 220: after 10 seconds it has run 300 pixels, which is an
  // offset of 80. The result stays below one period, which the painting relies on.
  return std::fmod(std::max(0.0, elapsed) * kSpeed, period);
}

void LayerPreview::changed() {
  const QString tip = text();
  setToolTip(tip);
  restartMarquee();
  update();
}

void LayerPreview::restartMarquee() {
  marqueeStart_ = Scheduler::instance().monotonicMs();
  // A new text or width starts again at offset 0. The timer runs just while the text is too wide
  // and the widget visible; a change made while hidden is picked up by showEvent.
  if (scrolls() && isVisible()) frame_.start();
  else frame_.stop();
}

void LayerPreview::showEvent(QShowEvent*) { restartMarquee(); }
void LayerPreview::hideEvent(QHideEvent*) { frame_.stop(); }
void LayerPreview::resizeEvent(QResizeEvent*) { restartMarquee(); }

void LayerPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a pixel inwards, so the one-pixel border drawn at the end falls on whole pixels.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath clip;
  clip.addRoundedRect(box, 4, 4);
  // Text in a light colour (white on a dark card) gets a dark box, or it could not be seen.
  bool lightText = false;
  if (block_->type() == BlockType::text)
    lightText = qGray(static_cast<const TextBlock&>(*block_).color()) > 200;
  p.fillPath(clip, lightText ? QColor(0x61, 0x61, 0x61) : QColor(0xFA, 0xFA, 0xFA));
  p.save();
  p.setClipPath(clip);
  if (showsText(block_->type())) {
    const QFont f = textFont();
    p.setFont(f);
    QColor colour = palette().color(QPalette::WindowText);
    if (block_->type() == BlockType::text) colour = QColor::fromRgba(static_cast<const TextBlock&>(*block_).color());
    p.setPen(colour);
    const QRectF area = textArea();
    // Intersecting keeps the rounded corners and also stops scrolling text at the padding.
    p.setClipRect(area, Qt::IntersectClip);
    const QString t = text();
    const QFontMetricsF fm(f);
    // Centres the line by its metrics: with a middle of 15, an ascent of 13 and a descent of 3 the
    // baseline is 20, and the text spans 7 to 23.
    const double baseline = area.center().y() + (fm.ascent() - fm.descent()) / 2;
    if (!scrolls()) {
      p.drawText(QPointF(area.left(), baseline), t);
    } else {
      const double period = fm.horizontalAdvance(t) + kGap;
      const double x = area.left() - scrollOffset();
      p.drawText(QPointF(x, baseline), t);
      // The second copy follows one period behind. Scrolling text is wider than the area, so two
      // copies are enough to fill it at any offset.
      p.drawText(QPointF(x + period, baseline), t);
    }
  } else {
    const QImage picture = TemplatePainter::loadPicture(picturePath(*block_));
    if (picture.isNull()) TemplatePainter::drawErrorPlaceholder(p, box);
    else TemplatePainter::drawCover(p, picture, box, true);
  }
  p.restore();
  p.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(clip);
}
