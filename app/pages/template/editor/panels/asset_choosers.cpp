/*
 * Offers pictures in a scrolling grid and hands the chosen one to the template. AssetChooserDialog
 * supplies the frame, the grid and the closing, and its subclasses supply the asset list and an
 * add() that changes the template. A click on a cell or on the upload tile goes through pick(),
 * which calls add() and closes the dialog if that reports success. AssetGridLayout sizes the cells
 * from the available width, and each AssetCell loads and paints its own picture.
 */
#include "asset_choosers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "widgets/accessible.h"
#include "global_back.h"
#include "panel_kit.h"
#include "picture_adding.h"
#include "main_window.h"
#include "shell_setup.h"
#include "widgets/style.h"
#include "widgets/template_painter.h"
#include "values/asset_files.h"
#include "values/tables.h"

namespace {
constexpr double kAspect = 1.25;  // cell width / height
constexpr int kSpacing = 20;
const QColor kBox = QColor::fromRgba(0xFFEBEDEF);
}  // namespace

// ---- AssetGridLayout

AssetGridLayout::AssetGridLayout(int maxWidth, int spacing, QWidget* parent)
    : QLayout(parent), maxWidth_(maxWidth), spacing_(spacing) {}

// A layout owns its items and has to delete them. takeAt gives null once the list is empty, which
// ends the loop; the widgets themselves belong to their parent widget.
AssetGridLayout::~AssetGridLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void AssetGridLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* AssetGridLayout::takeAt(int i) { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }

QSize AssetGridLayout::sizeHint() const {
  const QMargins m = contentsMargins();
  // Asks for three columns of full-width cells: with cells of 260 and a spacing of 20 that is 820
  // plus the margins.
  return {3 * maxWidth_ + 2 * spacing_ + m.left() + m.right(), heightForWidth(3 * maxWidth_ + 2 * spacing_)};
}

// The height follows the width (heightForWidth), so the scroll area is not held to one column's.
QSize AssetGridLayout::minimumSize() const {
  const QMargins m = contentsMargins();
  return {maxWidth_ / 2 + m.left() + m.right(), 0};
}

// As many columns as keep every cell at most maxWidth wide.
int AssetGridLayout::columns(int width) const {
  // Each column counts with one spacing, and one spacing is added to the width to even that out.
  // With 260 and 20, a width of 800 gives 820 / 280, rounded up to 3 columns of about 253. At 820
  // there are still 3, of exactly 260, and at 821 a fourth appears. The lower bound of 1 keeps
  // place() from dividing by zero when the width is negative.
  return std::max(1, int(std::ceil(double(width + spacing_) / (maxWidth_ + spacing_))));
}

int AssetGridLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

void AssetGridLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  place(r, true);
}

// Measures and lays out with the same arithmetic, so the height promised by heightForWidth is the
// one setGeometry needs. With apply false no item is touched.
int AssetGridLayout::place(const QRect& r, bool apply) const {
  const QMargins m = contentsMargins();
  const QRect area = r.marginsRemoved(m);
  const int cols = columns(area.width());
  const double cellW = (area.width() - spacing_ * (cols - 1)) / double(cols);
  const double cellH = cellW / kAspect;
  // Division rounded up: 7 items in 3 columns make 9 / 3 = 3 rows. No items give 0 rows, and the
  // height is then just the margins.
  const int rows = (int(items_.size()) + cols - 1) / cols;
  if (apply) {
    for (int i = 0; i < items_.size(); ++i) {
      const int row = i / cols, col = i % cols;
      // Positions are computed as fractions and rounded per cell, so rounding errors do not add up
      // along a row.
      const QRectF cell(area.left() + col * (cellW + spacing_), area.top() + row * (cellH + spacing_), cellW, cellH);
      // The cell takes the whole rectangle, whatever its own size hint says.
      if (QWidget* w = items_[i]->widget())
        w->setGeometry(cell.toRect());
      else
        items_[i]->setGeometry(cell.toRect());
    }
  }
  // For 3 rows at a width of 800 a cell is about 202.7 high, which makes about 608, plus two
  // spacings of 20, so some 648 before the margins. max() keeps an empty grid from subtracting a
  // spacing.
  return int(std::ceil(rows * cellH + std::max(0, rows - 1) * spacing_)) + m.top() + m.bottom();
}

// ---- UploadTile

UploadTile::UploadTile(QWidget* parent) : QAbstractButton(parent) {
  setText(QStringLiteral("本地上传"));
  setAccessibleName(text());
  setObjectName(QStringLiteral("upload"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // Makes Qt repaint on entering and leaving, which the painting needs because it looks at
  // underMouse().
  setAttribute(Qt::WA_Hover);
}

void UploadTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  const bool lit = underMouse() || hasFocus();
  p.setPen(QPen(lit ? panel::primary() : QColor(0xc4, 0xc4, 0xc4), 1, Qt::DashLine));
  p.setBrush(lit ? panel::primary().lighter(190) : QColor(0xf7, 0xf7, 0xf8));
  p.drawRoundedRect(box, 10, 10);
  const QPixmap plus = style::iconPixmap(icons::add, 32, lit ? panel::primary() : QColor(0x55, 0x55, 0x55));
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  const QFontMetrics fm(f);
  // Icon (32), gap (6) and text line are centred as one block, so the text starts 38 below the
  // icon's top.
  const int total = 32 + 6 + fm.height();
  const double top = box.center().y() - total / 2.0;
  p.drawPixmap(QPointF(box.center().x() - 16, top), plus);
  p.setPen(QColor(0x33, 0x33, 0x33));
  p.drawText(QRectF(box.left(), top + 38, box.width(), fm.height()), Qt::AlignCenter, text());
}

// ---- AssetCell

AssetCell::AssetCell(Kind kind, const QString& path, const QString& name, QWidget* parent)
    // Read apart from the painter's cache, which keeps the canvas's pictures.
    : QAbstractButton(parent), kind_(kind), path_(path), picture_(AssetFiles::load(path)) {
  setAccessibleName(name);
  setToolTip(name);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

QString AssetCell::caption() const {
  // A picture that could not be loaded has no size to tell. Otherwise these are the picture's own
  // pixels, not the size it is shown at.
  if (picture_.isNull()) return {};
  return QStringLiteral("%1 x %2").arg(picture_.width()).arg(picture_.height());
}

void AssetCell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The bottom inset of 3 leaves room for the shadow, which is the same box moved down by 2.
  const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -3);
  // Light shadow, then the box: grey, the theme's colour under the pointer.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 28));
  p.drawRoundedRect(box.translated(0, 2), 10, 10);
  QColor fill = kBox;
  if (underMouse()) {
    fill = panel::primary();
    if (kind_ != Kind::material) fill.setAlphaF(0.5);
  }
  p.setBrush(fill);
  // The keyboard's place is a ring, apart from the pointer's fill.
  p.setPen(hasFocus() ? QPen(panel::primary(), 2) : Qt::NoPen);
  p.drawRoundedRect(box, 10, 10);
  p.setPen(Qt::NoPen);
  const QRectF inner = box.adjusted(10, 10, -10, -10);
  // A file that did not load still gets a cell that can be hovered and focused, with a placeholder
  // and no caption.
  if (picture_.isNull()) {
    TemplatePainter::drawErrorPlaceholder(p, inner);
    return;
  }
  if (kind_ == Kind::avatar) {
    // Cells are wider than high, so the height sets the circle: a cell of 200 by 160 has an inner
    // area of 176 by 136 and a circle 136 across. drawCover fills the square and the clip takes
    // off its corners.
    const double side = inner.height();
    const QRectF square(inner.center().x() - side / 2, inner.top(), side, side);
    QPainterPath circle;
    circle.addEllipse(square);
    p.save();
    p.setClipPath(circle);
    TemplatePainter::drawCover(p, picture_, square, true);
    p.restore();
    return;
  }
  QSizeF shown = QSizeF(picture_.size()).scaled(inner.size(), Qt::KeepAspectRatio);
  const QRectF target(inner.center().x() - shown.width() / 2, inner.center().y() - shown.height() / 2, shown.width(),
                      shown.height());
  // Scaled once per cell size: hovering repaints cells often.
  const QSize pixels = (shown * devicePixelRatioF()).toSize();
  if (scaled_.size() != pixels) {
    // The proportions are already in the target size. Ignoring them here yields exactly that size,
    // so the comparison above matches on the next paint; keeping them could end one pixel off and
    // scale every time.
    scaled_ = QPixmap::fromImage(picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaled_.setDevicePixelRatio(devicePixelRatioF());
  }
  p.drawPixmap(target.topLeft(), scaled_);
  if (kind_ == Kind::background) {
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const QString text = caption();
    // The label is 6 wider than the text on either side, and its lower edge is 10 above the box's,
    // level with the end of the picture area.
    const QRectF label(box.center().x() - fm.horizontalAdvance(text) / 2 - 6, box.bottom() - 10 - fm.height() - 2,
                       fm.horizontalAdvance(text) + 12, fm.height() + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(label, 4, 4);
    p.setPen(Qt::white);
    p.drawText(label, Qt::AlignCenter, text);
  }
}

// ---- AssetChooserDialog

AssetChooserDialog::AssetChooserDialog(TemplatePtr t, const QString& name, const QString& title, double widthShare,
                                       QWidget* parent)
    : QDialog(parent), template_(std::move(t)) {
  // The dialog deletes itself when closed, so it has to be created with new, and a pointer to it
  // is not valid for long after closing.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(name);
  setWindowTitle(title);
  style::frameDialog(this);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(20, 14, 14, 20);
  l->setSpacing(10);
  auto* head = new QHBoxLayout;
  head->addWidget(style::dialogTitle(title));
  head->addStretch();
  close_ = new QToolButton;
  close_->setObjectName(QStringLiteral("chooserClose"));
  close_->setIcon(panel::icon(icons::close, 22));
  close_->setIconSize(QSize(22, 22));
  close_->setAutoRaise(true);
  close_->setFocusPolicy(Qt::StrongFocus);
  Accessible::nameByToolTip(close_, QStringLiteral("关闭"));
  connect(close_, &QToolButton::clicked, this, [this] { closeThroughBack(); });
  head->addWidget(close_);
  l->addLayout(head);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 6, 0);
  l->addLayout(body_, 1);

  // The size is a share of the main window, or of the parent's window if there is none, or of 1080
  // by 720 if neither exists. In that last case a share of 0.8 gives 864 by 576.
  QWidget* window = Shell::mainWindow();
  if (!window && parent) window = parent->window();
  const QSize area = window ? window->size() : QSize(1080, 720);
  resize(int(area.width() * widthShare), int(area.height() * 0.8));
}

void AssetChooserDialog::setContent(QWidget* content) { body_->addWidget(content, 1); }

void AssetChooserDialog::closeThroughBack() {
  GlobalBack* back = GlobalBack::installed();
  // Closing goes through the installed back handling first. If none is installed, or it reports
  // that it did nothing, the dialog is rejected directly, so the close control works either way.
  if (!back || !back->back()) reject();
}

void AssetChooserDialog::pick(const std::optional<QString>& asset) {
  // nullopt comes from the upload tile, a path from a cell. When add() returns false the dialog
  // stays open for another choice.
  if (add(asset)) closeThroughBack();
}

// Returns a scroll area without a parent, which the caller has to put into a layout. The upload
// tile comes first, then one cell per path in the given order, with names counted from 1.
QWidget* AssetChooserDialog::grid(AssetCell::Kind kind, const QStringList& paths, const QString& namePrefix,
                                  int maxWidth) {
  auto* content = new QWidget;
  auto* layout = new AssetGridLayout(maxWidth, kSpacing, content);
  layout->setContentsMargins(2, 2, 2, 6);
  auto* upload = new UploadTile;
  connect(upload, &UploadTile::clicked, this, [this] { pick(std::nullopt); });
  layout->addWidget(upload);
  for (int i = 0; i < paths.size(); ++i) {
    auto* cell = new AssetCell(kind, paths[i], QStringLiteral("%1 %2").arg(namePrefix).arg(i + 1));
    // The path is copied into the handler because the list is a reference that need not exist any
    // more when the click comes.
    connect(cell, &AssetCell::clicked, this, [this, path = paths[i]] { pick(path); });
    layout->addWidget(cell);
  }
  auto* area = new QScrollArea;
  panel::scrolling(area, content);
  return area;
}

// ---- ImageChooseDialog

ImageChooseDialog::ImageChooseDialog(TemplatePtr t, QWidget* parent)
    : AssetChooserDialog(std::move(t), QStringLiteral("imageChooser"), QStringLiteral("选择素材"), 0.8, parent),
      tabMap_(ImageAssets::templateTabs()) {
  auto* content = new QWidget;
  auto* l = new QVBoxLayout(content);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(10);
  tabs_ = new QTabBar;
  tabs_->setObjectName(QStringLiteral("materialTabs"));
  tabs_->setAccessibleName(QStringLiteral("素材分类"));
  tabs_->setExpanding(false);
  tabs_->setUsesScrollButtons(true);
  tabs_->setDrawBase(false);
  tabs_->setFocusPolicy(Qt::StrongFocus);
  QFont f = tabs_->font();
  f.setPointSize(16);
  f.setBold(true);
  tabs_->setFont(f);
  style::followTheme(tabs_, [tabs = tabs_] {
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 6px 14px; border: none; border-bottom: 3px solid transparent; }"
                                       "QTabBar::tab:selected { color: %1; border-bottom: 3px solid %1; }")
                            .arg(panel::primary().name()));
  });
  // Tabs, pages and tabMap_ share one index, so the loops here and below have to run over the same
  // map in the same order. Pages start as empty holders.
  for (const auto& [name, paths] : tabMap_) tabs_->addTab(name);
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  bar->addWidget(tabs_);
  bar->addStretch();
  l->addLayout(bar);
  pages_ = new QStackedWidget;
  for (int i = 0; i < tabMap_.size(); ++i) pages_->addWidget(new QWidget);
  l->addWidget(pages_, 1);
  setContent(content);
  // Connected after the tabs were added: the first addTab already reports a current tab, at a time
  // when pages_ does not exist yet. The first page is therefore opened by hand below.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
    page(i);
    pages_->setCurrentIndex(i);
  });
  page(0);
  pages_->setCurrentIndex(0);
}

// Fills a page on its first visit. Every cell loads its picture when it is constructed, so a tab
// that is not opened loads nothing. An index without a holder, as when there are no tabs, gives
// null.
QWidget* ImageChooseDialog::page(int i) {
  QWidget* holder = pages_->widget(i);
  if (!holder) return nullptr;
  // The layout doubles as the mark of a filled page, so coming back to a tab does not build a
  // second grid.
  if (!holder->layout()) {
    auto* l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    const auto& [name, paths] = tabMap_[i];
    l->addWidget(grid(AssetCell::Kind::material, paths, name, 260));
  }
  return holder;
}

bool ImageChooseDialog::add(const std::optional<QString>& asset) { return PictureAdding::addImageBlock(*template_, asset); }

// ---- AvatarChooseDialog

AvatarChooseDialog::AvatarChooseDialog(TemplatePtr t, QWidget* parent)
    : AssetChooserDialog(std::move(t), QStringLiteral("avatarChooser"), QStringLiteral("选择头像"), 0.5, parent) {
  // There are no tabs here, so the whole list is loaded when the dialog is constructed; the same
  // holds for the backgrounds.
  setContent(grid(AssetCell::Kind::avatar, ImageAssets::templateAvatars(), QStringLiteral("头像"), 200));
}

bool AvatarChooseDialog::add(const std::optional<QString>& asset) { return PictureAdding::addAvatarBlock(*template_, asset); }

// ---- BackgroundChooseDialog

BackgroundChooseDialog::BackgroundChooseDialog(TemplatePtr t, QWidget* parent)
    : AssetChooserDialog(std::move(t), QStringLiteral("backgroundChooser"), QStringLiteral("选择背景图片"), 0.8,
                         parent) {
  setContent(grid(AssetCell::Kind::background, ImageAssets::templateBackgrounds(), QStringLiteral("背景"), 300));
}

bool BackgroundChooseDialog::add(const std::optional<QString>& asset) {
  // Sets the template's one background where the other two choosers add a block. The result
  // decides in pick() whether the dialog closes.
  return PictureAdding::setBackgroundImage(*template_, asset);
}
