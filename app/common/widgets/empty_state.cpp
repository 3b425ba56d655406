/*
 * Draws an SVG asset at a given height and stacks it with a bold title and an optional hint. The
 * stretches above and below keep the group in the middle, and a text hint is wrapped in a label
 * and sent through the same widget constructor.
 */
#include "widgets/empty_state.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "values/asset_files.h"

QPixmap svgPixmap(const QString& assetPath, int height, qreal dpr) {
  QSvgRenderer r(AssetFiles::resolve(assetPath));
  if (!r.isValid() || height <= 0) return {};
  // An SVG without a usable default size is drawn square. Otherwise 24x12 at height 60 gives 24 *
  // 60 / 12 = 120 wide, and with dpr 2 a pixmap of 240x120 device pixels.
  const QSizeF def = r.defaultSize().isEmpty() ? QSizeF(height, height) : QSizeF(r.defaultSize());
  const QSize size(qMax(1, qRound(def.width() * height / def.height())), height);
  QPixmap pm(size * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  r.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  return pm;
}

EmptyState::EmptyState(const QString& svgAsset, int pictureHeight, const QString& title, QWidget* hintRow, QWidget* parent)
    : QWidget(parent) {
  setObjectName("emptyState");
  auto* l = new QVBoxLayout(this);
  l->addStretch(1);
  auto* picture = new QLabel;
  picture->setObjectName("emptyPicture");
  picture->setPixmap(svgPixmap(svgAsset, pictureHeight));
  picture->setAlignment(Qt::AlignCenter);
  l->addWidget(picture);
  auto* t = new QLabel(title);
  t->setObjectName("emptyTitle");
  t->setAlignment(Qt::AlignCenter);
  t->setStyleSheet("color: black; font-size: 16px; font-weight: bold;");
  l->addSpacing(10);
  l->addWidget(t);
  l->addSpacing(10);
  if (hintRow) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(hintRow);
    row->addStretch(1);
    l->addLayout(row);
  }
  l->addStretch(1);
}

namespace {
// Has no parent yet: the constructor that gets it as `hintRow` adds it to its layout, which makes
// it a child.
QLabel* greyLabel(const QString& text) {
  auto* h = new QLabel(text);
  h->setObjectName("emptyHint");
  h->setStyleSheet("color: #9e9e9e; font-size: 14px;");
  return h;
}
}  // namespace

EmptyState::EmptyState(const QString& svgAsset, int pictureHeight, const QString& title, const QString& hint, QWidget* parent)
    : EmptyState(svgAsset, pictureHeight, title, greyLabel(hint), parent) {}
