/*
 * Shows a template in a widget and repaints it on change. The constructor connects to the
 * template's own signals once, while listenToBlocks subscribes to the blocks and runs again when
 * the block list changes. Signals only schedule an update; paintEvent then draws the current state
 * through TemplatePainter.
 */
#include "widgets/template_preview.h"

#include <QFileDialog>
#include <QPainter>

#include "utils/log.h"
#include "widgets/template_painter.h"

TemplatePreview::TemplatePreview(TemplateConstPtr t, QWidget* parent) : QWidget(parent), template_(std::move(t)) {
  setAttribute(Qt::WA_TranslucentBackground);
  resize(template_->width, template_->height);
  // Listening changes nothing; the listeners end with this widget.
  auto* tp = const_cast<Template*>(template_.get());
  auto redraw = [this] { update(); };
  tp->backgroundColor.changed.connect(this, redraw);
  tp->backgroundImage.changed.connect(this, redraw);
  tp->blocks.changed.connect(this, [this] {
    listenToBlocks();
    update();
  });
  listenToBlocks();
}

void TemplatePreview::listenToBlocks() {
  // Dropped before resubscribing, so a block that stays in the list is not listened to twice.
  blockSubscriptions_.clear();
  auto redraw = [this] { update(); };
  for (const BlockPtr& b : template_->blocks) {
    for (Signal<>* s : {&b->x.changed, &b->y.changed, &b->size.changed, &b->rotation.changed, &b->hidden.changed,
                        &b->keyValueForm.value->changed})
      blockSubscriptions_.push_back(s->subscribe(redraw));
    // An avatar needs no branch: its picture path is the keyValueForm value subscribed above.
    if (b->type() == BlockType::text) {
      auto& t = static_cast<TextBlock&>(*b);
      for (Signal<>* s : {&t.fontFamily.changed, &t.fontSize.changed, &t.fontWeight.changed, &t.fontStyle.changed,
                          &t.textDecoration.changed, &t.textAlign.changed, &t.color.changed})
        blockSubscriptions_.push_back(s->subscribe(redraw));
    } else if (b->type() == BlockType::image) {
      blockSubscriptions_.push_back(static_cast<ImageBlock&>(*b).src.changed.subscribe(redraw));
    } else if (b->type() == BlockType::qrCode) {
      blockSubscriptions_.push_back(static_cast<QrCodeBlock&>(*b).color.changed.subscribe(redraw));
    }
  }
}

QSize TemplatePreview::sizeHint() const { return {template_->width, template_->height}; }

void TemplatePreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Also keeps the divisions below from dividing by zero.
  if (template_->width <= 0 || template_->height <= 0) return;
  // An 800 x 480 template in a 400 x 240 widget is drawn at 0.5; the axes scale separately, so
  // another aspect ratio stretches it.
  if (width() != template_->width || height() != template_->height)
    p.scale(double(width()) / template_->width, double(height()) / template_->height);
  // Qt does not support exceptions leaving an event handler, so a failed paint is logged here.
  try {
    TemplatePainter::paintTemplate(p, *template_, {});
  } catch (const std::exception& e) {
    log::error(QStringLiteral("template preview error: ") + QString::fromUtf8(e.what()));
  }
}

std::optional<QString> TemplatePreview::chooseFolder() {
  const QString dir = QFileDialog::getExistingDirectory(nullptr);
  // Qt returns an empty string when the dialog is cancelled.
  if (dir.isEmpty()) return std::nullopt;
  return dir;
}
