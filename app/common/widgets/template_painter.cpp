#include "widgets/template_painter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <QtEndian>
#include <cmath>
#include <optional>
#include <qrcodegen.hpp>

#include "entities/template.h"
#include "reactive/registry.h"
#include "services/config_store.h"
#include "values/asset_files.h"

namespace TemplatePainter {

namespace {

const QString kErrorImage = QStringLiteral("assets/images/error_image.png");

// Asset pictures never change while the program runs.
QImage cachedAsset(const QString& path) {
  static QHash<QString, QImage> cache;
  auto it = cache.constFind(path);
  if (it != cache.constEnd()) return it.value();
  QImage img = AssetFiles::load(path);
  if (cache.size() > 64) cache.clear();
  cache.insert(path, img);
  return img;
}

// The canvas repaints at pointer rate, so a file is decoded again only when it changed on disk.
QImage cachedFile(const QString& path) {
  struct Entry {
    QDateTime modified;
    qint64 size = -1;
    QImage image;
  };
  static QHash<QString, Entry> cache;
  const QFileInfo info(path);
  if (!info.isFile()) {
    cache.remove(path);
    return {};
  }
  const QDateTime modified = info.lastModified();
  auto it = cache.constFind(path);
  if (it != cache.constEnd() && it->modified == modified && it->size == info.size()) return it->image;
  Entry e{modified, info.size(), AssetFiles::load(path)};
  if (cache.size() > 32) cache.clear();
  cache.insert(path, e);
  return e.image;
}

// A symbol's dark modules as unit squares (runs of a row merged), encoded once per content.
struct QrSymbol {
  bool encoded = false;  // false: the content is too long for any symbol
  int modules = 0;
  QPainterPath dark;
};
const QrSymbol& qrSymbol(const QString& value) {
  static QHash<QString, QrSymbol> cache;
  auto it = cache.constFind(value);
  if (it != cache.constEnd()) return *it;
  QrSymbol symbol;
  const QByteArray utf8 = value.toUtf8();
  std::vector<std::uint8_t> bytes(utf8.begin(), utf8.end());
  try {
    const qrcodegen::QrCode code = qrcodegen::QrCode::encodeBinary(bytes, qrcodegen::QrCode::Ecc::HIGH);
    symbol.encoded = true;
    symbol.modules = code.getSize();
    for (int y = 0; y < symbol.modules; ++y)
      for (int x = 0; x < symbol.modules;) {
        if (!code.getModule(x, y)) {
          ++x;
          continue;
        }
        int end = x;
        while (end < symbol.modules && code.getModule(end, y)) ++end;
        symbol.dark.addRect(QRectF(x, y, end - x, 1));
        x = end;
      }
  } catch (const std::exception&) {
  }
  if (cache.size() > 128) cache.clear();
  return *cache.insert(value, std::move(symbol));
}

// A font name of the configuration draws with an installed CJK face.
void ensureSubstitutes(const QString& family) {
  if (family.isEmpty() || !QFont::substitutes(family).isEmpty()) return;
  QFont::insertSubstitutions(family, ConfigStore::fontSubstitutes(family));
}

Qt::Alignment alignmentOf(TextAlign a) {
  switch (a) {
    case TextAlign::right:
    case TextAlign::end: return Qt::AlignRight;
    case TextAlign::center: return Qt::AlignHCenter;
    case TextAlign::justify: return Qt::AlignJustify;
    case TextAlign::left:
    case TextAlign::start: break;
  }
  return Qt::AlignLeft;
}

// The share of the em box above the baseline: the ideographic em box of the font's typographic
// metrics where it gives one, else its ascent's share of its line box.
double emAscentShare(const QFont& f, const QFontMetricsF& fm) {
  const QRawFont raw = QRawFont::fromFont(f);
  const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
  if (os2.size() >= 74) {
    const auto* d = reinterpret_cast<const uchar*>(os2.constData());
    const double typoAscent = qFromBigEndian<qint16>(d + 68), typoDescent = -qFromBigEndian<qint16>(d + 70);
    if (typoAscent > 0 && typoDescent >= 0) return typoAscent / (typoAscent + typoDescent);
  }
  const double box = fm.ascent() + fm.descent();
  return box > 0 ? fm.ascent() / box : 1.0;
}

// Block text is set in the line box the designs were made with (their fonts' lines are one em
// tall). A substitute face with a taller line box would push every line down and out of its box,
// so lines are then one em apart with the baseline where the em box's ascent puts it; a face whose
// lines fit in one em keeps its own metrics.
void drawBlockText(QPainter& p, const QString& value, QPointF origin, double width, double em, Qt::Alignment align,
                   double clipBottom) {
  QString text = value;
  for (QChar& c : text) {
    if (c == QLatin1Char('\r') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    else if (c == QLatin1Char('\n')) c = QChar::LineSeparator;
  }
  if (text.isEmpty()) return;
  const QFont font = p.font();
  const QFontMetricsF fm(font);
  const bool emLines = em > 0 && fm.lineSpacing() > em;
  const double baseline = emLines ? em * emAscentShare(font, fm) : 0;

  QTextOption option(align);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Lines are placed below; the layout itself only justifies.
  option.setAlignment((align & Qt::AlignJustify) ? Qt::AlignJustify : Qt::AlignLeft);
  QTextLayout layout(text, font);
  layout.setTextOption(option);
  layout.beginLayout();
  double top = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (emLines) {
      line.setPosition(QPointF(0, top + baseline - line.ascent()));
      top += em;
    } else {
      if (top > 0) top += fm.leading();
      line.setPosition(QPointF(0, top));
      top += line.height();
    }
    if (origin.y() + line.y() >= clipBottom) break;  // the rest is cut off anyway
  }
  layout.endLayout();

  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    double x = 0;
    if (align & Qt::AlignRight) x = width - line.horizontalAdvance();
    else if (align & Qt::AlignHCenter) x = (width - line.horizontalAdvance()) / 2;
    line.draw(&p, origin + QPointF(x, 0));
  }
}

}  // namespace

QFont textFont(const TextBlock& b, double sizePx, const QPaintDevice* device) {
  const QString family = b.fontFamily().value.value_or(QString());
  FontFamily fallback{QStringLiteral("微软雅黑"), QStringLiteral("微软雅黑"), true, std::nullopt};
  if (auto* config = Registry::instance().tryFind<ConfigStore>()) {
    try {
      fallback = config->fontFamilyFallback();
    } catch (const std::logic_error&) {
    }
  }
  const QString fallbackFamily = fallback.value.value_or(QString());
  ensureSubstitutes(family);
  ensureSubstitutes(fallbackFamily);
  QFont f;
  QStringList families;
  if (!family.isEmpty()) families << family;
  if (!fallbackFamily.isEmpty() && fallbackFamily != family) families << fallbackFamily;
  f.setFamilies(families);
  // Sizes are canvas pixels; a point size keeps fractional sizes.
  const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
  f.setPointSizeF(std::max(0.1, sizePx * 72.0 / dpi));
  f.setWeight(QFont::Weight(std::clamp(b.fontWeight(), 1, 1000)));
  f.setItalic(b.fontStyle() == FontStyle::italic);
  const TextDecoration d = b.textDecoration();
  f.setUnderline(d == TextDecoration::underline);
  f.setOverline(d == TextDecoration::overline);
  f.setStrikeOut(d == TextDecoration::lineThrough);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QImage loadPicture(const QString& path) {
  if (path.isEmpty()) return {};
  return AssetFiles::isAssetPath(path) ? cachedAsset(path) : cachedFile(path);
}

void drawCover(QPainter& p, const QImage& picture, const QRectF& target, bool smooth) {
  if (picture.isNull() || target.width() <= 0 || target.height() <= 0) return;
  const double scale = std::max(target.width() / picture.width(), target.height() / picture.height());
  const double sw = target.width() / scale, sh = target.height() / scale;
  const QRectF source((picture.width() - sw) / 2, (picture.height() - sh) / 2, sw, sh);
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  p.setRenderHint(QPainter::Antialiasing, smooth);
  p.drawImage(target, picture, source);
  p.restore();
}

void drawErrorPlaceholder(QPainter& p, const QRectF& target) { drawCover(p, cachedAsset(kErrorImage), target, true); }

void paintCheckerboard(QPainter& p, QSize canvas) {
  const int w = std::min(canvas.width(), 800), h = std::min(canvas.height(), 480);
  constexpr int cell = 8;
  for (int j = 0; j * cell < h; ++j)
    for (int i = 0; i * cell < w; ++i)
      p.fillRect(QRect(i * cell, j * cell, std::min(cell, w - i * cell), std::min(cell, h - j * cell)),
                 (i % 2 == j % 2) ? QColor::fromRgba(0xFFFDFDFD) : QColor::fromRgba(0xFFDFDEDE));
}

void paintBackground(QPainter& p, const Template& t) {
  const QRectF box(0, 0, t.width, t.height);
  if (const auto& c = t.backgroundColor()) p.fillRect(box, QColor::fromRgba(*c));
  if (const auto& src = t.backgroundImage()) {
    const QImage img = loadPicture(*src);
    if (img.isNull()) drawErrorPlaceholder(p, box);
    else drawCover(p, img, box, true);
  }
}

void paintTextContent(QPainter& p, const TextBlock& b) {
  const QSizeF s = b.size();
  p.save();
  QPainterPath clip;
  clip.addRect(QRectF(QPointF(0, 0), s));
  p.setClipPath(clip, Qt::IntersectClip);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(textFont(b, b.fontSize(), p.device()));
  p.setPen(QColor::fromRgba(b.color()));
  constexpr double pad = 8;
  const double innerWidth = std::max(0.0, s.width() - 2 * pad);
  // Lines below the box are cut by the clip, never shrunk.
  drawBlockText(p, b.keyValueForm.value->value(), QPointF(pad, pad), innerWidth, b.fontSize(), alignmentOf(b.textAlign()),
                s.height());
  p.restore();
}

void paintImageContent(QPainter& p, const QString& src, QSizeF size, bool ellipse) {
  const QRectF box(QPointF(0, 0), size);
  p.save();
  if (ellipse) {
    QPainterPath clip;
    clip.addEllipse(box);
    p.setClipPath(clip, Qt::IntersectClip);
  }
  const QImage img = loadPicture(src);
  if (img.isNull()) drawErrorPlaceholder(p, box);
  else drawCover(p, img, box, false);  // pictures are drawn without anti-aliasing
  p.restore();
}

// The canvas's QR view: square modules in the block colour, an 8-pixel quiet margin.
void paintQrContent(QPainter& p, const QrCodeBlock& b) {
  const QSizeF s = b.size();
  const double side = std::min(s.width(), s.height()) - 16;
  if (side <= 0) return;
  const QrSymbol& symbol = qrSymbol(b.keyValueForm.value->value());
  if (!symbol.encoded) {
    // Content too long for any symbol: shown as a picture that cannot be drawn.
    drawErrorPlaceholder(p, QRectF(QPointF(0, 0), s));
    return;
  }
  const double m = side / symbol.modules;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.translate((s.width() - side) / 2, (s.height() - side) / 2);
  p.scale(m, m);
  p.fillPath(symbol.dark, QColor::fromRgba(b.color()));
  p.restore();
}

void paintBlockContent(QPainter& p, const AbstractBlock& b) {
  switch (b.type()) {
    case BlockType::text: paintTextContent(p, static_cast<const TextBlock&>(b)); return;
    case BlockType::qrCode: paintQrContent(p, static_cast<const QrCodeBlock&>(b)); return;
    case BlockType::image: paintImageContent(p, static_cast<const ImageBlock&>(b).src(), b.size(), false); return;
    case BlockType::avatar: break;
  }
  paintImageContent(p, b.keyValueForm.value->value(), b.size(), true);
}

void paintBlock(QPainter& p, const AbstractBlock& b) {
  const QSizeF s = b.size();
  p.save();
  p.translate(b.x() + s.width() / 2, b.y() + s.height() / 2);
  p.rotate(b.rotation() * 180.0 / M_PI);
  p.translate(-s.width() / 2, -s.height() / 2);
  paintBlockContent(p, b);
  p.restore();
}

void paintTemplate(QPainter& p, const Template& t, Options options) {
  p.save();
  p.setClipRect(QRectF(0, 0, t.width, t.height), Qt::IntersectClip);
  if (options.checkerboard && !t.backgroundColor()) paintCheckerboard(p, QSize(t.width, t.height));
  paintBackground(p, t);
  for (const BlockPtr& b : t.blocks)
    if (options.drawHidden || !b->hidden()) paintBlock(p, *b);
  p.restore();
}

QImage transparentLayer(QSize size) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

QImage renderTemplate(const Template& t, Options options) {
  QImage img = transparentLayer(QSize(t.width, t.height));
  {
    QPainter p(&img);
    paintTemplate(p, t, options);
  }
  return img.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace TemplatePainter
