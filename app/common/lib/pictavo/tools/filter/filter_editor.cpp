/*
 * Runs the filter page: a preset picked from a strip of thumbnails and its strength both land in
 * the model. A tap goes through onSelectFilter and a slider move through setFilterOpacity; both
 * end in signal, which brings the slider in line with the model and marks the view stale. At its
 * next paint the view calls process, which blends from a cache of filtered pictures. The buttons,
 * the model and both caches hold presets by address, so the preset list must outlive the page.
 */
#include "pictavo/tools/filter/filter_editor.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "pictavo/render/filtered_image.h"

namespace pictavo {

namespace {

constexpr int kThumb = 64;
constexpr int kSliderRowHeight = 40;
constexpr int kStripHeight = 104;

// A picture scaled so its longer side is at most `side` (a fast halving first on a large one).
QImage scaledDown(const QImage& picture, int side) {
  if (picture.isNull()) return picture;
  // The halving stops at four times `side`, leaving the smooth pass enough pixels to average. With
  // side 128, a 4000 × 3000 picture goes to 2000, 1000 and 500 wide, then smoothly to 128 × 96. A
  // picture already small enough is never enlarged.
  QImage p = picture;
  while (std::max(p.width(), p.height()) > 4 * side) p = p.scaled(p.size() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (std::max(p.width(), p.height()) <= side) return p;
  return p.scaled(QSize(side, side), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

// The 64 × 64 pictures of the strip: the picture with the applied filters and the preset's matrices
// (no strength), the applied blur, placed as the main editor places it. Made when first painted.
class FilterThumbnails {
 public:
  FilterThumbnails(const QImage& picture, ColorFilters applied, double blur, TransformConfigs transform)
      : picture_(picture), applied_(std::move(applied)), blur_(blur), transform_(std::move(transform)) {}

  // The placement divides the user's offset by this size, so thumbnails made for another size are
  // dropped and made again when next painted.
  void setReferenceSize(QSizeF reference) {
    if (reference == reference_) return;
    reference_ = reference;
    made_.clear();
  }

  // Cached by the preset's address. An entry counts only while its pixel ratio equals `dpr`; on
  // another ratio the new pixmap replaces it.
  QPixmap thumbnail(const FilterModel& preset, qreal dpr) {
    auto it = made_.find(&preset);
    if (it != made_.end() && it->devicePixelRatio() == dpr) return *it;
    if (base_.isNull() || baseDpr_ != dpr) {
      // Twice the thumbnail's pixels on the longer side, 128 at ratio 1, keeps detail when the
      // picture covers the square or is scaled up. The presets share this base, so the scaling
      // runs once per ratio.
      base_ = scaledDown(picture_, int(std::ceil(kThumb * dpr * 2)));
      baseDpr_ = dpr;
    }
    const QPixmap pm = draw(preset, dpr);
    made_.insert(&preset, pm);
    return pm;
  }
  int madeCount() const { return int(made_.size()); }

 private:
  QPixmap draw(const FilterModel& preset, qreal dpr) const {
    ColorFilters list = applied_;
    list.insert(list.end(), preset.filters.begin(), preset.filters.end());
    QImage filtered = applyColorMatrices(base_, list);
    // Until the first resize sets a reference, the base's own size stands in for it.
    const ThumbnailPlacement place = thumbnailPlacement(reference_.isEmpty() ? QSizeF(base_.size()) : reference_,
                                                        transform_, kThumb);
    const QRectF box(0, 0, kThumb, kThumb);
    const double sx = kThumb / double(filtered.width()), sy = kThumb / double(filtered.height());
    // Cover takes the larger scale and crops, contain the smaller and leaves bars. A 128 × 96 base
    // has scales 0.5 and 0.667: contained it is 64 × 48 at (0, 8), covering it is about 85 × 64 at
    // (-10.7, 0).
    const QSizeF sz = QSizeF(filtered.size()) * (place.cover ? std::max(sx, sy) : std::min(sx, sy));
    const QRectF target(QPointF((kThumb - sz.width()) / 2, (kThumb - sz.height()) / 2), sz);
    if (blur_ > 0) {
      // The blur runs on the base's pixels before they are scaled into the square, so its sigma is
      // converted first: a base 128 wide shown 64 wide has 2 pixels per unit, and a blur of 1.5
      // becomes 3.
      const double pxPerUnit = filtered.width() / target.width();
      filtered = gaussianBlur(filtered.convertToFormat(QImage::Format_ARGB32_Premultiplied), blur_ * pxPerUnit);
    }
    QImage out(QSize(kThumb, kThumb) * dpr, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(dpr, dpr);
    QPainterPath clip;
    clip.addRoundedRect(box, 4, 4);
    p.setClipPath(clip);
    // Replaces the painter's whole transform, so the pixel ratio must be multiplied in again. The
    // clip was fixed under the earlier transform and stays an upright rounded square while the
    // picture turns inside it.
    p.setTransform(place.transform(kThumb) * QTransform::fromScale(dpr, dpr));
    p.drawImage(target, filtered);
    p.end();
    QPixmap pm = QPixmap::fromImage(out);
    pm.setDevicePixelRatio(dpr);
    return pm;
  }

  QImage picture_;
  ColorFilters applied_;
  double blur_;
  TransformConfigs transform_;
  QSizeF reference_;
  QImage base_;
  qreal baseDpr_ = 0;
  QHash<const FilterModel*, QPixmap> made_;
};

// ---- strip button ------------------------------------------------------------------------------------------

FilterButton::FilterButton(const FilterModel& preset, int index, FilterThumbnails* thumbnails,
                           std::function<bool()> selected, const FilterEditorTheme& theme, QWidget* parent)
    : QToolButton(parent), preset_(preset), thumbnails_(thumbnails), selected_(std::move(selected)), theme_(theme) {
  // The index keeps the object names distinct even if two presets share a name.
  setObjectName(QStringLiteral("Filter-%1-%2").arg(preset.name).arg(index));
  setText(I18nFilters{}.getFilterI18n(preset.name));
  setAccessibleName(text());
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setAutoRaise(true);
  QFont f = font();
  f.setPixelSize(11);
  setFont(f);
}

QSize FilterButton::sizeHint() const {
  // The label may be wider than the thumbnail; the button then grows and paintEvent centres the
  // thumbnail in it.
  const int label = fontMetrics().horizontalAdvance(text());
  return QSize(std::max(kThumb, label) + 2, kThumb + 4 + fontMetrics().height() + 2);
}

void FilterButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF thumb((width() - kThumb) / 2.0, 0, kThumb, kThumb);
  // Thumbnails are made here, so a preset scrolled out of sight costs nothing until it comes into
  // view.
  p.drawPixmap(thumb.topLeft(), thumbnails_->thumbnail(preset_, devicePixelRatioF()));
  p.setPen(QPen(QColor::fromRgba(0xFF242424), 1));
  p.setBrush(Qt::NoBrush);
  // Half a pixel inwards, the one pixel wide pen falls wholly inside the thumbnail's edge.
  p.drawRoundedRect(thumb.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  // Asked at each paint instead of stored, so a new selection needs no more than an update of the
  // buttons.
  const bool on = selected_ && selected_();
  if (hasFocus()) {
    p.setPen(QPen(QColor(255, 255, 255, 140), 1.5));
    p.drawRoundedRect(thumb.adjusted(-1.5, -1.5, 1.5, 1.5), 5, 5);
  }
  p.setPen(QColor::fromRgba(on ? theme_.previewSelectedTextColor : theme_.previewTextColor));
  p.setFont(font());
  p.drawText(QRectF(0, kThumb + 4, width(), height() - kThumb - 4), Qt::AlignHCenter | Qt::AlignTop, text());
}

// ---- the page ---------------------------------------------------------------------------------------------------

FilterEditor::FilterEditor(EditorImage image, FilterEditorInitConfigs init, QWidget* parent)
    : PictureToolPage(std::move(image), std::move(init), parent), model_(appliedFilters()) {
  setObjectName(QStringLiteral("filterEditor"));
  const PictavoConfigs& c = configs();
  const FilterEditorTheme& theme = c.imageEditorTheme.filterEditor;
  const I18nFilterEditor& texts = c.i18n.filterEditor;
  picture_ = readToolPicture(editorImage(), "filter");
  // The view keeps the process callback and runs it when painting, not here, so it may reach
  // members that are set further down.
  QVBoxLayout* page = buildFrame(
      {QStringLiteral("FilterEditor"), theme.appBarBackgroundColor, theme.background, texts.back, texts.done,
       c.filterEditorConfigs.showLayers},
      picture_, [this](const QImage& plain, double ppu) { return process(plain, ppu); }, [this] { done(); });

  auto* bottom = new ColorBox(theme.background, this);
  bottom->setObjectName(QStringLiteral("FilterEditorBottomBar"));
  auto* col = new QVBoxLayout(bottom);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  sliderRow_ = new QWidget(bottom);
  sliderRow_->setFixedHeight(kSliderRowHeight);
  auto* sliderLayout = new QHBoxLayout(sliderRow_);
  sliderLayout->setContentsMargins(16, 0, 16, 0);
  // Starts at the last stop, matching the model's initial strength of 1.
  slider_ = new ToolSlider(kFilterOpacityDivisions, kFilterOpacityDivisions, QStringLiteral("滤镜强度"),
                           [this](int v) { setFilterOpacity(filterOpacityAtStop(v)); }, sliderRow_);
  slider_->setObjectName(QStringLiteral("FilterEditorOpacitySlider"));
  slider_->setMaximumWidth(800);
  sliderLayout->addWidget(slider_);
  col->addWidget(sliderRow_);

  // Must exist before the buttons, which keep this pointer. It is no QObject and has no parent, so
  // the destructor deletes it.
  thumbnails_ = new FilterThumbnails(picture_, appliedFilters(), appliedBlurFactor(), initialTransformConfigs());
  strip_ = new QScrollArea(bottom);
  strip_->setObjectName(QStringLiteral("FilterEditorStrip"));
  strip_->setFixedHeight(kStripHeight);
  strip_->setFrameShape(QFrame::NoFrame);
  strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  strip_->setWidgetResizable(true);
  strip_->setStyleSheet(QStringLiteral("QScrollArea, #FilterEditorStripRow { background: transparent; }"
                                      "QScrollBar:horizontal { height: 6px; background: rgba(255,255,255,20); }"
                                      "QScrollBar::handle:horizontal { background: rgba(255,255,255,90);"
                                      " border-radius: 3px; min-width: 24px; }"
                                      "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }"));
  strip_->viewport()->setAutoFillBackground(false);
  strip_->horizontalScrollBar()->setAccessibleName(QStringLiteral("滤镜列表滚动条"));
  // Tab can reach the scroll bar, so the strip can be scrolled from the keyboard.
  strip_->horizontalScrollBar()->setFocusPolicy(Qt::TabFocus);
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("FilterEditorStripRow"));
  row->setAutoFillBackground(false);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(int(theme.itemInsetLeft), int(theme.itemInsetTop), int(theme.itemInsetRight),
                                int(theme.itemInsetBottom));
  rowLayout->setSpacing(int(theme.filterListSpacing));
  const auto& presets = PresetFilters::presetFiltersList();
  for (size_t i = 0; i < presets.size(); ++i) {
    const FilterModel& f = presets[i];
    // `f` refers to the list's element, not to a local copy, so the lambdas stay valid after the
    // loop for as long as the list lives.
    auto* b = new FilterButton(f, int(i), thumbnails_, [this, &f] { return model_.isSelected(f); }, theme, row);
    connect(b, &QToolButton::clicked, this, [this, &f] { onSelectFilter(f); });
    // The stretches share out spare width when the strip is wider than its buttons; otherwise they
    // shrink to nothing and the strip scrolls.
    if (i > 0) rowLayout->addStretch(1);
    rowLayout->addWidget(b, 0, Qt::AlignBottom);
    buttons_ << b;
  }
  // The scroll area takes ownership of the row, which was created without a parent.
  strip_->setWidget(row);
  col->addWidget(strip_);
  page->addWidget(bottom);

  // Comes last because it uses the slider, its row and the view.
  signal();
}

FilterEditor::~FilterEditor() { delete thumbnails_; }

void FilterEditor::resizeEvent(QResizeEvent* e) {
  // The frame settles the body first; the thumbnails take the picture's size in it.
  PictureToolPage::resizeEvent(e);
  const TransformHelper h = view_->transformHelper();
  // The picture's size as shown on this page. An unchanged size keeps the thumbnails.
  thumbnails_->setReferenceSize(h.mainImageSize * h.scale());
}

QImage FilterEditor::process(const QImage& plain, double pixelsPerUnit) {
  // The view hands over the same image until its size or pixel ratio changes, so the key stays
  // equal while the slider moves and the filtered pictures are reused. A newly placed picture has
  // another key and empties the cache.
  if (plain.cacheKey() != cachedFor_) {
    cache_.setPicture(plain);
    cachedFor_ = plain.cacheKey();
  }
  // The blur is given in editor units and the preview wants pixels: 1.5 units at 2 pixels per unit
  // is a sigma of 3.
  return cache_.preview(model_.appliedFilters(), model_.selectedFilter(), model_.filterOpacity(),
                        appliedBlurFactor() * pixelsPerUnit);
}

void FilterEditor::signal() {
  // The row stays visible and keeps its fixed height even when the slider is hidden. Otherwise
  // choosing the empty preset would resize the body, and with it the placed picture and the
  // thumbnails.
  sliderRow_->setVisible(true);
  slider_->setVisible(model_.sliderShown());
  {
    // Without the block, setValue would call setFilterOpacity and so this method again, and the
    // strength would be rounded to a stop: 0.333 sets stop 33, which would write back 0.33.
    const QSignalBlocker block(slider_);
    slider_->setValue(sliderStop(model_.filterOpacity(), 0, 1, kFilterOpacityDivisions));
  }
  view_->refresh();
  rebuildController().fire();
}

void FilterEditor::onSelectFilter(const FilterModel& preset) {
  model_.selectFilter(preset);
  signal();
  for (FilterButton* b : buttons_) b->update();  // the highlight moves
}

void FilterEditor::setFilterOpacity(double opacity) {
  // The model stores what it is given, so the range is enforced here.
  model_.setFilterOpacity(std::clamp(opacity, 0.0, 1.0));
  signal();
}

void FilterEditor::done() {
  // A second call while the page is closing must not close it again.
  if (isClosing()) return;
  // The result travels as a std::any holding exactly ColorFilters; the receiver has to cast to
  // that type.
  closePage(std::any(model_.activeFilters()));
}

SubEditorPage* makeFilterEditor(EditorImage image, FilterEditorInitConfigs init, QWidget* parent) {
  return new FilterEditor(std::move(image), std::move(init), parent);
}

}  // namespace pictavo
