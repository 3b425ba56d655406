#pragma once
// The one drawing of a template: the editor canvas, every preview and the device layers all paint
// through these calls, so they show the same thing.

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

class Template;
class AbstractBlock;
class TextBlock;
class QrCodeBlock;

namespace TemplatePainter {

// The picture at a stored path (an asset path or a file), or a null image; kept decoded until the
// file changes on disk.
QImage loadPicture(const QString& path);
// Draws `picture` into `target` scaled to cover it (aspect kept, centred, overflow cut off).
void drawCover(QPainter& p, const QImage& picture, const QRectF& target, bool smooth);
// The image-error placeholder covering `target`.
void drawErrorPlaceholder(QPainter& p, const QRectF& target);

// The 8-pixel light/grey checkerboard behind a transparent background (at most 800 x 480).
void paintCheckerboard(QPainter& p, QSize canvas);
// Background colour (none: nothing) and background picture (covering; the placeholder if it fails).
void paintBackground(QPainter& p, const Template& t);

// A text block's face (its family, then the configured fallback), weight, style and decoration at
// `sizePx` pixels of `device`.
QFont textFont(const TextBlock& b, double sizePx, const QPaintDevice* device);

// A block's content without frame, in its own box at (0, 0) of its size.
void paintTextContent(QPainter& p, const TextBlock& b);
void paintImageContent(QPainter& p, const QString& src, QSizeF size, bool ellipse);
void paintQrContent(QPainter& p, const QrCodeBlock& b);
void paintBlockContent(QPainter& p, const AbstractBlock& b);
// The block at (x, y), turned by its rotation about its centre.
void paintBlock(QPainter& p, const AbstractBlock& b);

struct Options {
  bool checkerboard = false;  // the editor shows it behind a transparent background
  bool drawHidden = false;    // hidden blocks are left out on screen
};
// The whole template at its own size, bottom block first; nothing outside the box.
void paintTemplate(QPainter& p, const Template& t, Options options);
// The same into a picture of the template's size (straight-alpha RGBA).
QImage renderTemplate(const Template& t, Options options);

// A transparent, straight-alpha picture of `size` to draw one layer on.
QImage transparentLayer(QSize size);

}  // namespace TemplatePainter
