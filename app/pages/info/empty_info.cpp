#include "empty_info.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "values/asset_files.h"

namespace info_pages {

SvgPicture::SvgPicture(const QString& assetPath, int height, QWidget* parent) : QWidget(parent), path_(assetPath) {
  QSvgRenderer r(AssetFiles::resolve(path_));
  const QSize natural = r.isValid() ? r.defaultSize() : QSize(1, 1);
  setFixedSize(std::max(1, natural.width() * height / std::max(1, natural.height())), height);
}

void SvgPicture::paintEvent(QPaintEvent*) {
  QSvgRenderer r(AssetFiles::resolve(path_));
  if (!r.isValid()) return;
  QPainter p(this);
  r.render(&p, QRectF(rect()));
}

EmptyInfo::EmptyInfo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("emptyInfo"));
  auto* l = new QVBoxLayout(this);
  l->addStretch(1);
  l->addWidget(new SvgPicture(QStringLiteral("assets/svg/empty_info.svg"), 230), 0, Qt::AlignHCenter);
  auto* title = new QLabel(QStringLiteral("暂无信息"));
  title->setObjectName(QStringLiteral("emptyTitle"));
  title->setStyleSheet(QStringLiteral("color: black; font-size: 16px; font-weight: bold;"));
  l->addWidget(title, 0, Qt::AlignHCenter);
  l->addSpacing(10);
  auto* hint = new QLabel(QStringLiteral("点击右上角按钮创建信息"));
  hint->setObjectName(QStringLiteral("emptyHint"));
  hint->setStyleSheet(QStringLiteral("color: grey; font-size: 14px;"));
  l->addWidget(hint, 0, Qt::AlignHCenter);
  l->addStretch(1);
}

}  // namespace info_pages
