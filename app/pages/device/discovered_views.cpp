/*
 * Shows the discovered devices as cards or rows that the delegate paints itself, with no child
 * widgets per item. The model copies matching pointers from the Bluetooth service in refresh() and
 * the bound ids in refreshBound(); neither subscribes to anything, so a caller has to run them
 * when the services change. While painting, the delegate reads the model and the view's hover
 * point. For a click the view asks the same delegate for the button's rectangle, so drawing and
 * hit testing agree. Clicks and keys both end in press(), which hands an unbound device to onBind.
 */
#include "discovered_views.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "device_format.h"
#include "device_widgets.h"
#include "reactive/registry.h"
#include "services/ble_device_service.h"
#include "services/ble_plus_service.h"
#include "shell_style.h"
#include "values/asset_files.h"

namespace {

const QColor kGrey(0x75, 0x75, 0x75);
const QColor kInk(0x1F, 0x1F, 0x1F);
constexpr int kMaxTile = 280, kGap = 10;
constexpr double kTileAspect = 0.9090909090909091;  // width / height

const QPixmap& glyph(char16_t code, int size, QColor colour) {
  static QHash<quint64, QPixmap> cache;
  // Colour fills bits 0 to 31, size starts at bit 32 and the code at bit 40, so a size must stay
  // below 256 or it would run into the code and mix up entries.
  const quint64 key = (quint64(code) << 40) | (quint64(size) << 32) | colour.rgba();
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.insert(key, shell::iconPixmap(code, size, colour));
  // The reference points into the hash and a later insert may move it, so draw with it at once and
  // don't keep it.
  return *it;
}

QString nameOf(const BleDevice& d) { return DeviceFormat::advertisedName(d); }
// Tests whether there is a reading, not its value: an RSSI of 0 prints as "0" and only a missing
// one gives kNone. versionNumber() works the same way.
QString rssiText(const BleDevice& d) { return d.rssi ? QString::number(*d.rssi) : DeviceFormat::kNone; }
QString versionNumber(const BleDevice& d) {
  const auto v = d.version();
  return v ? QString::number(*v) : DeviceFormat::kNone;
}

// An icon followed by its text, from `left`; returns the width used.
int iconText(QPainter* p, int left, int centreY, char16_t code, const QString& text, int iconSize, const QFont& font,
             QColor colour) {
  p->drawPixmap(left, centreY - iconSize / 2, iconSize, iconSize, glyph(code, iconSize, colour));
  p->setFont(font);
  p->setPen(colour);
  const int w = QFontMetrics(font).horizontalAdvance(text);
  p->drawText(QRect(left + iconSize + 2, centreY - 10, w + 2, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
  // With a 16 icon and text 24 wide this is 42. paintCard() adds its gap of 5 to it; paintRow()
  // ignores it and steps by fixed columns.
  return iconSize + 2 + w;
}

}  // namespace

// ---------------------------------------------------------------------------------------- model

DiscoveredModel::DiscoveredModel(QObject* parent) : QAbstractListModel(parent) {
  // Bound ids come first, so they are ready when the rows appear; with no rows yet, this call
  // emits no dataChanged.
  refreshBound();
  refresh();
}

bool DiscoveredModel::matches(const BleDevice& d, const QString& filter) {
  if (filter.isEmpty()) return true;
  const QString f = filter.toLower();
  // The name is the displayed one, placeholder included, so the filter finds what the user sees.
  return nameOf(d).toLower().contains(f) || d.deviceId().toLower().contains(f);
}

void DiscoveredModel::setFilter(const QString& text) {
  if (text == filter_) return;
  filter_ = text;
  refresh();
}

void DiscoveredModel::refresh() {
  QList<DiscoveredPtr> rows;
  // Without a registered service the new list stays empty, which clears the rows instead of
  // failing.
  if (auto* ble = Registry::instance().tryFind<BlePlusService>()) {
    rows.reserve(ble->devices.size());
    for (const DiscoveredPtr& d : ble->devices)
      if (matches(*d, filter_)) rows << d;
  }
  // Compares pointers and their order, not device contents. An equal list skips the reset, which
  // would cost the view its current item.
  if (rows == rows_) return;
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void DiscoveredModel::refreshBound() {
  QSet<QString> ids;
  if (auto* bound = Registry::instance().tryFind<BleDeviceService>())
    for (const BleDevicePtr& d : bound->bleDevices) ids.insert(d->value().deviceId());
  if (ids == boundIds_) return;
  boundIds_ = std::move(ids);
  // Any row may have changed its button, so the whole range is announced. The check matters
  // because an empty model has no valid first or last index.
  if (!rows_.isEmpty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
}

int DiscoveredModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant DiscoveredModel::data(const QModelIndex& index, int role) const {
  // at() gives null for a row out of range, and an invalid index has row -1, so both end in an
  // empty variant.
  const DiscoveredPtr d = at(index.row());
  if (!d) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return nameOf(*d);
    case Qt::AccessibleTextRole:
      // All six strings go into one arg() call, which substitutes in a single pass; chained calls
      // would expand a "%2" that happened to be in a device name.
      return QStringLiteral("%1，MAC地址: %2，电量 %3，版本 %4，信号 %5，%6")
          .arg(nameOf(*d), d->deviceId(), DeviceFormat::batteryPercent(*d), versionNumber(*d), rssiText(*d),
               isBound(*d) ? QStringLiteral("已绑定") : QStringLiteral("绑定"));
    case bound:
      return isBound(*d);
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------------------- pictures

QPixmap TypePictures::picture(const BleDevice& d, QSize box, qreal dpr) {
  const std::optional<DeviceType> t = d.type();
  if (!t || box.isEmpty()) return {};
  const QString path = t->image();
  // The pixel ratio is part of the key, so moving the window to a screen with another scale makes
  // a new pixmap instead of reusing a blurred one.
  const QString key = QStringLiteral("%1@%2x%3@%4").arg(path).arg(box.width()).arg(box.height()).arg(dpr);
  if (auto it = scaled_.find(key); it != scaled_.end()) return *it;
  auto o = originals_.find(path);
  // A failed load is stored too, as a null image, so a missing picture is not read again on each
  // paint.
  if (o == originals_.end()) o = originals_.insert(path, AssetFiles::load(path));
  if (o->isNull()) return {};
  // Scales to physical pixels, then sets the ratio so the pixmap reports logical size. A 220x134
  // box at ratio 2 is fitted into 440x268 pixels and still draws within 220x134.
  QPixmap pm = QPixmap::fromImage(o->scaled(box * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  pm.setDevicePixelRatio(dpr);
  // Resizing the window produces a new key for each box size. Emptying the cache once it holds 65
  // entries bounds it; the unscaled originals stay, so refilling needs no loading.
  if (scaled_.size() > 64) scaled_.clear();
  scaled_.insert(key, pm);
  return pm;
}

// ---------------------------------------------------------------------------------------- view

DiscoveredView::DiscoveredView(Kind kind, DiscoveredModel* model, QWidget* parent)
    : QListView(parent), kind_(kind), model_(model) {
  setObjectName(kind == Kind::grid ? "deviceGrid" : "deviceList");
  setAccessibleName(kind == Kind::grid ? QStringLiteral("扫描到的设备（网格）") : QStringLiteral("扫描到的设备（列表）"));
  setModel(model);
  setItemDelegate(new DiscoveredDelegate(this));
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, move events arrive only while a mouse button is down and the hover colour
  // would not follow the pointer.
  setMouseTracking(true);
  // Lets the view measure one item and reuse the size, which holds because sizeHint() ignores the
  // index.
  setUniformItemSizes(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
  viewport()->setAutoFillBackground(false);
  if (kind == Kind::grid) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged about by default; Static keeps the cards in place.
    setMovement(QListView::Static);
    setViewportMargins(20 - kGap / 2, 10 - kGap / 2, 20 - kGap / 2, 10);
  } else {
    setViewMode(QListView::ListMode);
    setViewportMargins(0, 10, 0, 10);
  }
}

void DiscoveredView::layoutTiles() {
  // tile_ and the grid size matter to the grid only; rows take their size from the viewport width
  // and kRowHeight.
  if (kind_ != Kind::grid) return;
  // Each grid cell is a tile and its share of the gaps; the viewport margins give the outer gaps.
  const int avail = std::max(100, viewport()->width() - 1);
  // Rounding up keeps a tile at or below kMaxTile. With avail 1000, 1000 / 290 gives 4 columns,
  // each tile is 250 - 10 = 240 wide and 264 high, and the grid cell is 250x274. The one pixel
  // taken off the width above keeps the cells' sum below the viewport, so the last column does not
  // wrap.
  const int columns = std::max(1, int(std::ceil(double(avail) / (kMaxTile + kGap))));
  const int w = avail / columns - kGap;
  tile_ = QSize(w, int(std::round(w / kTileAspect)));
  setGridSize(tile_ + QSize(kGap, kGap));
}

void DiscoveredView::resizeEvent(QResizeEvent* e) {
  // Runs before the base handler so that the new layout already uses the new tile and grid size.
  layoutTiles();
  QListView::resizeEvent(e);
}

QRect DiscoveredView::buttonRect(const QModelIndex& index) const {
  // The cast relies on the DiscoveredDelegate installed in the constructor; setting another kind
  // of delegate on this view would break it.
  return static_cast<DiscoveredDelegate*>(itemDelegate())->buttonRect(visualRect(index));
}

void DiscoveredView::press(const QModelIndex& index) {
  // Holding the shared pointer keeps the device alive through onBind, even if the callback makes
  // the model drop the row.
  const DiscoveredPtr d = model_->at(index.row());
  if (!d || model_->isBound(*d) || !onBind) return;
  onBind(d);
}

void DiscoveredView::keyPressEvent(QKeyEvent* e) {
  // The key is consumed even when press() does nothing, as for a bound device. With no current
  // item it goes to the base class.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && currentIndex().isValid()) {
    press(currentIndex());
    return;
  }
  QListView::keyPressEvent(e);
}

void DiscoveredView::mouseMoveEvent(QMouseEvent* e) {
  hover_ = e->position().toPoint();
  // Repaints everything, since the button under the pointer is only worked out during painting and
  // the one just left must lose its hover colour too.
  viewport()->update();
  QListView::mouseMoveEvent(e);
}

void DiscoveredView::leaveEvent(QEvent* e) {
  hover_ = {-1, -1};
  viewport()->update();
  QListView::leaveEvent(e);
}

void DiscoveredView::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  // The item is looked up before the base handler runs, and press() comes last, so the view has
  // finished with the event when onBind starts.
  const QModelIndex i = indexAt(pos);
  QListView::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && i.isValid() && buttonRect(i).contains(pos)) press(i);
}

// ---------------------------------------------------------------------------------------- delegate

DiscoveredDelegate::DiscoveredDelegate(DiscoveredView* view) : QStyledItemDelegate(view), view_(view) {}

QSize DiscoveredDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  if (view_->kind() == DiscoveredView::Kind::grid) return view_->tileSize();
  // Never narrower than 200, so a row still has a usable width before the viewport gets its real
  // size.
  return {std::max(200, view_->viewport()->width()), kRowHeight};
}

QRect DiscoveredDelegate::buttonRect(const QRect& rect) const {
  if (view_->kind() == DiscoveredView::Kind::grid) {
    const int w = rect.width() / 2;
    // For a 240x264 card at the origin, the button is 120 wide with its left at 59 and its top at
    // 222. paintCard() stacks its other parts upward from that top.
    return QRect(rect.center().x() - w / 2, rect.bottom() - 5 - 36, w, 36);
  }
  const QRect inner = rect.adjusted(20, 0, -20, 0);
  return QRect(inner.right() - 100, inner.center().y() - 18, 100, 36);
}

void DiscoveredDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The cast needs the view to sit directly on a DiscoveredModel; a proxy model in between would
  // make it invalid.
  const auto* model = static_cast<const DiscoveredModel*>(index.model());
  const DiscoveredPtr d = model->at(index.row());
  if (!d) return;
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  p->setRenderHint(QPainter::SmoothPixmapTransform);
  if (view_->kind() == DiscoveredView::Kind::grid)
    paintCard(p, option, *d, model->isBound(*d));
  else
    paintRow(p, option, *d, model->isBound(*d), index.row() == model->rowCount() - 1);
  // Drawn after the card or row so that the focus ring lies on top of it.
  if (option.state & QStyle::State_HasFocus) {
    p->setPen(QPen(QColor::fromRgba(shell::theme().colorScheme.primary), 2));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(QRectF(option.rect).adjusted(2, 2, -2, -2), 10, 10);
  }
  p->restore();
}

void DiscoveredDelegate::paintButton(QPainter* p, const QRect& r, bool bound, bool hovered, bool raised) const {
  const ColorScheme& cs = shell::theme().colorScheme;
  QColor bg = raised ? QColor(Qt::white) : QColor::fromRgba(cs.secondaryContainer);
  QColor fg = QColor::fromRgba(raised ? cs.primary : cs.onPrimaryContainer);
  // Bound wins over hovered, so a disabled button does not react to the pointer.
  if (bound) {
    bg = QColor(0, 0, 0, 30);
    fg = QColor(0, 0, 0, 97);
  } else if (hovered) {
    bg = bg.darker(106);
  }
  // The shadow sits 1.5 lower and is painted first, so the button covers all but its lower edge.
  if (raised && !bound) {
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0, 0, 0, 28));
    p->drawRoundedRect(QRectF(r).translated(0, 1.5), r.height() / 2.0, r.height() / 2.0);
  }
  p->setPen(Qt::NoPen);
  p->setBrush(bg);
  p->drawRoundedRect(r, r.height() / 2.0, r.height() / 2.0);
  // Font, pen and brush stay changed on return, so callers set their own before they draw anything
  // further.
  QFont f = p->font();
  f.setPixelSize(14);
  f.setWeight(QFont::Medium);
  p->setFont(f);
  p->setPen(fg);
  p->drawText(r, Qt::AlignCenter, bound ? QStringLiteral("已绑定") : QStringLiteral("绑定"));
}

void DiscoveredDelegate::paintCard(QPainter* p, const QStyleOptionViewItem& option, const BleDevice& d, bool bound) const {
  const QRect card = option.rect;
  p->setPen(QPen(QColor(0xE6, 0xE6, 0xE6), 1));
  p->setBrush(QColor::fromRgba(0xFFFCFBFF));
  p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

  const QRect button = buttonRect(card);
  paintButton(p, button, bound, button.contains(view_->hover_), false);

  QFont small = option.font;
  small.setPixelSize(12);
  // The layout runs from the button upward. With the button's top at 222, the info row is centred
  // on 202, the address starts at 172, the name at 148, and the picture gets what is left.
  const int infoY = button.top() - 10 - 10;  // centre of the 20-high info row
  // The info row, centred.
  const QString battery = DeviceFormat::batteryPercent(d), version = versionNumber(d), rssi = rssiText(d);
  const QFontMetrics sfm(small);
  // Each of the three parts takes 16 for the icon and 2 before its text, hence 18, with two gaps
  // of 5 between parts. Texts 24, 18 and 18 wide give 54 + 60 + 10 = 124, so the row starts 62
  // left of the centre. Change these numbers together with iconText().
  const int total = 3 * 18 + sfm.horizontalAdvance(battery) + sfm.horizontalAdvance(version) +
                    sfm.horizontalAdvance(rssi) + 2 * 5;
  int x = card.center().x() - total / 2;
  x += iconText(p, x, infoY, DeviceIcons::battery, battery, 16, small, kGrey) + 5;
  x += iconText(p, x, infoY, DeviceIcons::info, version, 16, small, kGrey) + 5;
  iconText(p, x, infoY, DeviceIcons::signal, rssi, 16, small, kGrey);

  const int macBottom = infoY - 12;
  p->setFont(small);
  p->setPen(kGrey);
  const QRect mac(card.left() + 8, macBottom - 18, card.width() - 16, 18);
  p->drawText(mac, Qt::AlignCenter, sfm.elidedText(QStringLiteral("MAC地址: ") + d.deviceId(), Qt::ElideRight, mac.width()));

  // The name at size 14, scaled down until it fits.
  const QString name = nameOf(d);
  QFont nf = option.font;
  nf.setPixelSize(14);
  const int nameWidth = card.width() - 16;
  const int natural = QFontMetrics(nf).horizontalAdvance(name);
  // A name 320 wide in 224 of space gets int(9.8) = 9 pixels. The floor of 6 keeps very long names
  // from vanishing, though they may then be wider than the space.
  if (natural > nameWidth) nf.setPixelSize(std::max(6, int(14.0 * nameWidth / natural)));
  const QRect nameRect(card.left() + 8, mac.top() - 24, nameWidth, 22);
  p->setFont(nf);
  p->setPen(kInk);
  p->drawText(nameRect, Qt::AlignCenter, name);

  // On the 264-high card the height is 148 - 14 = 134, which ends 4 above the name; the minimum of
  // 10 keeps the box from going empty on a small card.
  const QRect pictureBox(card.left() + 10, card.top() + 10, card.width() - 20, std::max(10, nameRect.top() - card.top() - 14));
  const qreal dpr = view_->devicePixelRatioF();
  const QPixmap pm = pictures_.picture(d, pictureBox.size(), dpr);
  if (!pm.isNull()) {
    const QSizeF s = pm.deviceIndependentSize();
    p->drawPixmap(QPointF(pictureBox.center().x() - s.width() / 2 + 0.5, pictureBox.center().y() - s.height() / 2 + 0.5), pm);
  }
}

void DiscoveredDelegate::paintRow(QPainter* p, const QStyleOptionViewItem& option, const BleDevice& d, bool bound,
                                  bool last) const {
  const QRect inner = option.rect.adjusted(20, 0, -20, 0);
  // The separator runs between rows only, so the last row has none.
  if (!last) {
    p->setPen(QColor(0xE0, 0xE0, 0xE0));
    p->drawLine(inner.left(), option.rect.bottom(), inner.right(), option.rect.bottom());
  }
  // The type's picture in an 80-wide bordered box.
  const QRect box(inner.left(), inner.top() + 12, 80, inner.height() - 24);
  p->setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
  p->setBrush(Qt::white);
  p->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  const QRect pictureBox = box.adjusted(3, 3, -3, -3);
  const QPixmap pm = pictures_.picture(d, pictureBox.size(), view_->devicePixelRatioF());
  if (!pm.isNull()) {
    const QSizeF s = pm.deviceIndependentSize();
    p->drawPixmap(QPointF(pictureBox.center().x() - s.width() / 2 + 0.5, pictureBox.center().y() - s.height() / 2 + 0.5), pm);
  }

  const QRect button = buttonRect(option.rect);
  paintButton(p, button, bound, button.contains(view_->hover_), true);
  QFont cell = option.font;
  cell.setPixelSize(14);
  const int cy = inner.center().y();
  // Three fixed columns of 60 end 10 before the button, so the readings line up from row to row
  // whatever their text widths.
  int x = button.left() - 3 * 60 - 10;
  iconText(p, x, cy, DeviceIcons::battery, DeviceFormat::batteryPercent(d), 16, cell, kInk);
  x += 60;
  iconText(p, x, cy, DeviceIcons::info, versionNumber(d), 16, cell, kInk);
  x += 60;
  iconText(p, x, cy, DeviceIcons::signal, rssiText(d), 16, cell, kInk);

  const int textLeft = box.right() + 16;
  // In a row 800 wide the button starts at 679, the readings at 489 and the text at 115. The text
  // gets 679 - 180 - 20 - 115 = 364, which ends 10 before the readings.
  const int textWidth = std::max(20, button.left() - 3 * 60 - 20 - textLeft);
  QFont title = option.font;
  title.setPixelSize(16);
  const QFontMetrics tfm(title);
  p->setFont(title);
  p->setPen(kInk);
  p->drawText(QRect(textLeft, cy - 24, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
              tfm.elidedText(nameOf(d), Qt::ElideRight, textWidth));
  p->setFont(cell);
  p->setPen(kGrey);
  p->drawText(QRect(textLeft, cy + 4, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
              QFontMetrics(cell).elidedText(QStringLiteral("MAC地址: ") + d.deviceId(), Qt::ElideRight, textWidth));
}
