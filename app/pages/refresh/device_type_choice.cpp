/*
 * Draws selectable device-type tiles and keeps exactly the tile of the current type checked. A
 * click on a tile goes through DeviceTypeChoice::setCurrent, which rewrites the checked state of
 * every tile, and then to the onChoose callback. Hover is a separate flag that affects painting
 * only, with the checked look taking precedence over it.
 */
#include "device_type_choice.h"

#include <QHBoxLayout>
#include <QPainter>

#include "values/asset_files.h"
#include "widgets/style.h"

namespace {
constexpr double kPictureAspect = 1.5;
constexpr int kNameHeight = 24;
constexpr int kGap = 10;
constexpr int kCheck = 22;
}  // namespace

DeviceTypeTile::DeviceTypeTile(DeviceType type, QWidget* parent)
    : QAbstractButton(parent), type_(type), picture_(AssetFiles::load(type.image())) {
  setObjectName(QStringLiteral("typeTile_") + type.memberName());
  setCheckable(true);
  // Exclusivity is handled by DeviceTypeChoice::setCurrent, not by Qt's sibling grouping.
  setAutoExclusive(false);
  setText(type.name());
  setAccessibleName(type.name() + QLatin1Char('(') + type.size() + QLatin1Char(')'));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Without this flag layouts would not ask heightForWidth(), and the height would not follow the
  // width.
  p.setHeightForWidth(true);
  setSizePolicy(p);
}

void DeviceTypeTile::setHovered(bool on) {
  if (hovered_ == on) return;
  hovered_ = on;
  update();
}

QSize DeviceTypeTile::sizeHint() const { return {220, heightForWidth(220)}; }

int DeviceTypeTile::heightForWidth(int width) const {
  // Three gaps: above the picture, between picture and name, and below the name. For width 220 the
  // picture is 200 wide and int(200 / 1.5) = 133 high, so the tile is 133 + 24 + 30 = 187 high.
  return int((width - 2 * kGap) / kPictureAspect) + kNameHeight + 3 * kGap;
}

void DeviceTypeTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by one pixel so that the border, up to 1.5 wide and centred on the path, is not cut off
  // at the widget's edge.
  const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
  const bool chosen = isChecked();
  const ThemeData& theme = style::theme();
  if (chosen || hovered_) {
    p.setPen(QPen(chosen ? style::rgb(theme.colorScheme.primary) : QColor(0xD0, 0xD0, 0xD0), chosen ? 1.5 : 1));
    p.setBrush(chosen ? style::withOpacity(theme.colorScheme.primaryContainer, 0.6) : QColor(0xFA, 0xFA, 0xFA));
    p.drawRoundedRect(card, 12, 12);
  }
  if (hasFocus()) {
    p.setPen(QPen(style::rgb(theme.colorScheme.primary), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(3, 3, -3, -3), 10, 10);
  }
  const int w = width() - 2 * kGap;
  const QRect pictureBox(kGap, kGap, w, int(w / kPictureAspect));
  if (!picture_.isNull()) {
    // Scales to the largest size that fits the box without distortion: a square picture in a 200 x
    // 133 box becomes 133 x 133 and is centred.
    const QSize fitted = picture_.size().scaled(pictureBox.size(), Qt::KeepAspectRatio);
    const QRect target(pictureBox.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture_);
  }
  QFont f = font();
  f.setPixelSize(15);
  f.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
  p.setFont(f);
  p.setPen(QColor(0x1d, 0x1b, 0x20));
  p.drawText(QRect(kGap, pictureBox.bottom() + kGap, w, kNameHeight), Qt::AlignCenter, text());
  if (chosen || hovered_) {
    const QColor mark = chosen ? QColor(0x21, 0x96, 0xF3) : QColor(0x9E, 0x9E, 0x9E);
    // Sits 5 pixels from the right and bottom edges; on a 220 x 187 tile its top left corner is at
    // (193, 160).
    p.drawPixmap(QRect(width() - 5 - kCheck, height() - 5 - kCheck, kCheck, kCheck),
                 style::iconPixmap(icons::checkCircle, kCheck, mark));
  }
}

void DeviceTypeTile::enterEvent(QEnterEvent* e) {
  QAbstractButton::enterEvent(e);
  setHovered(true);
}

void DeviceTypeTile::leaveEvent(QEvent* e) {
  QAbstractButton::leaveEvent(e);
  setHovered(false);
}

DeviceTypeChoice::DeviceTypeChoice(DeviceType current, std::function<void(DeviceType)> onChoose, QWidget* parent)
    : QWidget(parent), current_(current), onChoose_(std::move(onChoose)) {
  setObjectName("deviceTypeChoice");
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(16);
  for (DeviceType t : DeviceType::values()) {
    auto* tile = new DeviceTypeTile(t);
    tile->setHovered(t == current);
    connect(tile, &QAbstractButton::clicked, this, [this, t] {
      // A click toggles a checkable button, so clicking the chosen tile again would uncheck it;
      // setCurrent() checks it again. The callback runs for such a repeated click too.
      setCurrent(t);
      if (onChoose_) onChoose_(t);
    });
    l->addWidget(tile, 1);
    tiles_ << tile;
  }
  setCurrent(current);
}

// Safe to call from code without side effects on the owner: setChecked() does not emit clicked, so
// onChoose_ stays silent.
void DeviceTypeChoice::setCurrent(DeviceType type) {
  current_ = type;
  for (DeviceTypeTile* t : tiles_) t->setChecked(t->type() == type);
}

DeviceTypeTile* DeviceTypeChoice::tile(DeviceType type) const {
  for (DeviceTypeTile* t : tiles_)
    if (t->type() == type) return t;
  // Reached when no tile has this type, so callers have to check for null.
  return nullptr;
}
