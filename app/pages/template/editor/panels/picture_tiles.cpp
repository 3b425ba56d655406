/*
 * Draws the editor's two picture tiles and the cover of action buttons over them. HoverTile
 * decides when the cover shows: pointer, focus, hide and window events all end in updateCover().
 * The subclasses add their actions in the constructor, load the picture, and connect to the
 * property that holds its path, so an edit finished elsewhere reaches the tile through that signal
 * and a repaint.
 */
#include "picture_tiles.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "widgets/accessible.h"
#include "image_editor_launch.h"
#include "widgets/image_preview.h"
#include "widgets/style.h"
#include "panel_kit.h"
#include "picture_adding.h"
#include "widgets/template_painter.h"

// ---- HoverTile

HoverTile::HoverTile(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  cover_ = new QWidget(this);
  cover_->setObjectName(QStringLiteral("tileCover"));
  coverLayout_ = new QVBoxLayout(cover_);
  coverLayout_->setContentsMargins(4, 4, 4, 4);
  coverLayout_->setSpacing(2);
  // Two stretches, one above and one below the buttons, keep them centred vertically; addAction
  // relies on the second staying last.
  coverLayout_->addStretch();
  coverLayout_->addStretch();
  cover_->setAttribute(Qt::WA_StyledBackground);
  cover_->setStyleSheet(QStringLiteral("#tileCover { background: rgba(0, 0, 0, 128); border-radius: 5px; }"
                                       "QToolButton { border: none; padding: 3px; border-radius: 4px; }"
                                       "QToolButton:hover, QToolButton:focus { background: rgba(255, 255, 255, 60); }"));
  cover_->hide();
  // The keyboard reaches the actions too: the cover shows while the focus is in the tile.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { updateCover(); });
}

QToolButton* HoverTile::addAction(char16_t glyph, const QString& tooltip, std::function<void()> onClick) {
  auto* b = new QToolButton;
  b->setIcon(panel::icon(glyph, 18, Qt::white));
  b->setIconSize(QSize(18, 18));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::StrongFocus);
  // The tooltip is also the key by which action() finds the button, so tooltips must differ within
  // a tile.
  Accessible::nameByToolTip(b, tooltip);
  // Inserts just before the closing stretch: with the two stretches alone the count is 2 and the
  // first button goes to index 1, the next to index 2, so buttons keep the order of the calls.
  coverLayout_->insertWidget(coverLayout_->count() - 1, b, 0, Qt::AlignHCenter);
  connect(b, &QToolButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
  return b;
}

QToolButton* HoverTile::action(const QString& tooltip) const {
  for (QToolButton* b : cover_->findChildren<QToolButton*>())
    if (b->toolTip() == tooltip) return b;
  return nullptr;
}

// isVisibleTo ignores whether the tile's own parents are shown, so this tells the cover's state
// even in a window not yet on screen.
bool HoverTile::coverShown() const { return cover_->isVisibleTo(this); }

void HoverTile::enterEvent(QEnterEvent*) {
  hovered_ = true;
  updateCover();
}

void HoverTile::leaveEvent(QEvent*) {
  hovered_ = false;
  updateCover();
}

// The cover is not in a layout of the tile, so its geometry has to be set by hand.
void HoverTile::resizeEvent(QResizeEvent*) { cover_->setGeometry(rect()); }

// A page pushed over the tile, or a window opened over it (the image editor), takes the pointer
// away without a leave event: the cover would stay up when the tile comes back.
void HoverTile::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  hovered_ = false;
  updateCover();
}

bool HoverTile::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    hovered_ = false;
    updateCover();
  }
  return QWidget::event(e);
}

void HoverTile::updateCover() {
  const QWidget* focus = QApplication::focusWidget();
  // Focus on the tile itself or on one of the cover's buttons counts. A clicked button takes the
  // focus, so the cover can stay up after the pointer has left, until the focus moves on.
  const bool focused = focus && (focus == this || isAncestorOf(focus));
  cover_->setGeometry(rect());
  cover_->setVisible(hovered_ || focused);
  if (cover_->isVisible()) cover_->raise();
}

// ---- BackgroundHoverImageWidget

BackgroundHoverImageWidget::BackgroundHoverImageWidget(TemplatePtr t, std::function<void()> onDelete, QWidget* parent)
    : HoverTile(parent), template_(std::move(t)) {
  setObjectName(QStringLiteral("backgroundTile"));
  setAccessibleName(QStringLiteral("背景图片"));
  // Checked once, at construction: without an editor the tile has no such button and action()
  // returns null for it.
  if (ImageEditing::available()) {
    addAction(editor_icons::crop, QStringLiteral("剪裁"), [this] {
      const auto path = template_->backgroundImage();
      if (!path) return;
      // The callback holds its own pointer to the template instead of the tile, so it can still
      // finish when the tile has been destroyed in the meantime.
      TemplatePtr t = template_;
      ImageEditing::open(this, *path, [t](QByteArray png) { return PictureAdding::completeBackgroundEdit(t, std::move(png)); });
    });
  }
  addAction(editor_icons::visibility, QStringLiteral("预览"), [this] {
    if (const auto path = template_->backgroundImage()) showImagePreview(window(), *path);
  });
  // The tile changes nothing itself; it reloads only if the callback changes the template's
  // background picture.
  addAction(icons::deleteIcon, QStringLiteral("删除"), [onDelete = std::move(onDelete)] {
    if (onDelete) onDelete();
  });
  template_->backgroundImage.changed.connect(this, [this] { load(); });
  load();
}

void BackgroundHoverImageWidget::load() {
  picture_ = TemplatePainter::loadPicture(template_->backgroundImage().value_or(QString()));
  update();
}

void BackgroundHoverImageWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (picture_.isNull()) {
    TemplatePainter::drawErrorPlaceholder(p, QRectF(rect()));
    return;
  }
  // Whole, centred, as large as fits but never above its own pixel size.
  QSizeF shown = QSizeF(picture_.size());
  // Scales down only. In a 100 x 100 tile, a 200 x 100 picture is shown at 100 x 50 from (0, 25),
  // while a 40 x 20 one keeps its size and starts at (30, 40).
  if (shown.width() > width() || shown.height() > height()) shown.scale(QSizeF(size()), Qt::KeepAspectRatio);
  const QRectF target((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height());
  p.drawImage(target, picture_);
  p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(target.adjusted(-0.5, -0.5, 0.5, 0.5));
}

// ---- BlockHoverImageWidget

BlockHoverImageWidget::BlockHoverImageWidget(BlockPtr block, TemplatePtr t, QWidget* parent)
    : HoverTile(parent), block_(std::move(block)), template_(std::move(t)) {
  setObjectName(QStringLiteral("blockPictureTile"));
  setAccessibleName(QStringLiteral("图片"));
  if (ImageEditing::available()) {
    addAction(editor_icons::crop, QStringLiteral("剪裁"), [this] {
      BlockPtr b = block_;
      TemplatePtr t = template_;
      ImageEditing::open(this, PictureAdding::picturePath(*block_),
                         [b, t](QByteArray png) { return PictureAdding::completeBlockEdit(b, t, std::move(png)); });
    });
  }
  addAction(editor_icons::visibility, QStringLiteral("预览"),
            [this] { showImagePreview(window(), PictureAdding::picturePath(*block_)); });
  // Listens to the same property that picturePath() reads for this kind of block; otherwise the
  // tile would go on showing the old picture.
  if (auto* image = dynamic_cast<ImageBlock*>(block_.get()))
    image->src.changed.connect(this, [this] { load(); });
  else
    block_->keyValueForm.value->changed.connect(this, [this] { load(); });
  load();
}

void BlockHoverImageWidget::load() {
  picture_ = TemplatePainter::loadPicture(PictureAdding::picturePath(*block_));
  update();
}

void BlockHoverImageWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // One pixel is left free on each side for the grey frame.
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (picture_.isNull()) {
    TemplatePainter::drawErrorPlaceholder(p, box);
  } else {
    // The clip must end before the frame is drawn, or an avatar's oval would cut the frame's
    // corners away.
    p.save();
    if (block_->type() == BlockType::avatar) {
      QPainterPath oval;
      oval.addEllipse(box);
      p.setClipPath(oval);
    } else {
      p.setClipRect(box);
    }
    TemplatePainter::drawCover(p, picture_, box, true);
    p.restore();
  }
  p.setPen(QPen(QColor(0xbd, 0xbd, 0xbd), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
