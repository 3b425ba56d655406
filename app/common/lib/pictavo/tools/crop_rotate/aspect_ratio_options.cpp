/*
 * Offers the configured crop ratios as a title above a scrolling column of buttons. The
 * constructor builds the rows and ties each click to the caller's callback, which has to do
 * whatever follows the choice. The rows paint themselves, borrowing the ratio preview painter at a
 * reduced scale. They are also kept in a list, from which the full height is added up.
 */
#include "pictavo/tools/crop_rotate/aspect_ratio_options.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pictavo {

// `previewRatio` is separate from the item's value because an entry of 0 is drawn with another
// ratio than the one it reports.
AspectRatioRow::AspectRatioRow(const AspectRatioItem& item, double previewRatio, bool selected, QWidget* parent)
    : QAbstractButton(parent), item_(item) {
  preview_.aspectRatio = previewRatio;
  preview_.isSelected = selected;
  setText(item.text);
  setAccessibleName(item.text);
  // A click does not toggle the row; the selection shows only in the preview's colour, fixed at
  // construction.
  setCheckable(false);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(56);
}

void AspectRatioRow::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void AspectRatioRow::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void AspectRatioRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Pressed wins over focused and focused over hovered, with alphas 40, 32 and 20.
  if (hovered_ || hasFocus() || isDown()) p.fillRect(rect(), QColor(255, 255, 255, isDown() ? 40 : hasFocus() ? 32 : 20));
  // The 100 × 100 preview scaled to 38 high, 16 in from the left as a list row's leading part.
  const double side = 38;
  const QRectF lead(16, (height() - side) / 2, side, side);
  p.save();
  p.translate(lead.topLeft());
  // The factor is 0.38, so the painter's margin of 7 shrinks with the rest to about 2.7.
  p.scale(side / 100, side / 100);
  preview_.paint(p, QSizeF(100, 100));
  // The text below is laid out in widget coordinates, so the scale has to be undone first.
  p.restore();
  QFont f = font();
  f.setPixelSize(16);
  f.setWeight(QFont::Medium);
  p.setFont(f);
  p.setPen(QColor::fromRgba(0xFFFAFAFA));
  // The preview ends at 54, so the text starts at 70 and stops 16 short of the right edge: 154
  // wide in a row of 240.
  p.drawText(QRectF(lead.right() + 16, 0, width() - lead.right() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft,
             item_.text);
}

CropAspectRatioOptions::CropAspectRatioOptions(double aspectRatio, double pictureAspectRatio,
                                               const PictavoConfigs& configs, std::function<void(double)> onChosen,
                                               QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("crop-aspect-ratio-options"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* title = new QLabel(configs.i18n.cropRotateEditor.ratio, this);
  QFont tf = title->font();
  tf.setPixelSize(24);
  tf.setWeight(QFont::DemiBold);
  title->setFont(tf);
  title->setStyleSheet(QStringLiteral("QLabel { color: #FAFAFA; padding: 16px; background: transparent; }"));
  column->addWidget(title);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);  // the rows and the scrollbar are the stops
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  // The second selector must match the object name given to the list below.
  scroll_->setStyleSheet(QStringLiteral("QScrollArea, #crop-aspect-ratio-list { background: transparent; }"));
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->verticalScrollBar()->setAccessibleName(QStringLiteral("比例列表滚动条"));
  scroll_->verticalScrollBar()->setFocusPolicy(Qt::TabFocus);
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("crop-aspect-ratio-list"));
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 8);
  rows->setSpacing(0);
  for (const AspectRatioItem& item : configs.cropRotateEditorConfigs.aspectRatios) {
    // An entry of 0 previews the picture's own ratio. The selection is an exact comparison, so
    // `aspectRatio` must be the very double configured: 1.78 does not select 16.0 / 9.
    auto* row = new AspectRatioRow(item, item.value == 0 ? pictureAspectRatio : item.value, item.value == aspectRatio,
                                   list);
    row->setObjectName(QStringLiteral("crop-aspect-ratio-") + item.text);
    // Copied because the handler outlives the loop's reference into the configs.
    const double value = item.value;
    connect(row, &QAbstractButton::clicked, this, [onChosen, value] {
      if (onChosen) onChosen(value);
    });
    rows->addWidget(row);
    rows_ << row;
  }
  // Takes up spare height, so that a few rows stay together at the top.
  rows->addStretch(1);
  // The scroll area takes ownership of the list, which was made without a parent.
  scroll_->setWidget(list);
  column->addWidget(scroll_, 1);
}

int CropAspectRatioOptions::contentHeight() const {
  // Relies on the title being the column's first item; the 8 is the list's bottom margin. A title
  // 60 high and five rows of 56 give 348.
  int h = layout()->itemAt(0)->widget()->sizeHint().height() + 8;
  for (const AspectRatioRow* r : rows_) h += r->sizeHint().height();
  return h;
}

}  // namespace pictavo
