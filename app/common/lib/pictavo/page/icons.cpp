/*
 * Draws named glyphs of the icon font into pixmaps and icons. The font family is looked up on
 * first use and kept for the whole run, so a QGuiApplication must exist by then.
 */
#include "pictavo/page/icons.h"

#include <QFontDatabase>
#include <QPainter>

namespace pictavo {

QString iconFontFamily() {
  static const QString family = [] {
    const QString name = QStringLiteral("Material Icons");
    if (QFontDatabase::families().contains(name)) return name;
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    // A font that failed to load has no families; the plain name is then kept as the answer.
    const QStringList added = QFontDatabase::applicationFontFamilies(id);
    return added.isEmpty() ? name : added.first();
  }();
  return family;
}

QPixmap iconPixmap(const QString& name, int size, const QColor& colour, qreal dpr) {
  QPixmap pm(QSize(size, size) * dpr);
  // Set before painting, so drawing uses logical units: size 24 at ratio 2 fills 48 × 48 pixels.
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont f(iconFontFamily());
  f.setPixelSize(size);
  p.setFont(f);
  p.setPen(colour);
  // The font's ligatures turn the name into its one glyph.
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name);
  return pm;
}

QIcon icon(const QString& name, int size, const QColor& colour) {
  QIcon i;
  i.addPixmap(iconPixmap(name, size, colour), QIcon::Normal);
  QColor dim = colour;
  // Relative to the colour's own alpha: 0.8 becomes 0.28.
  dim.setAlphaF(colour.alphaF() * 0.35);
  i.addPixmap(iconPixmap(name, size, dim), QIcon::Disabled);
  return i;
}

}  // namespace pictavo
