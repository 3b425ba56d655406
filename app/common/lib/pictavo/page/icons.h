#pragma once

// The editor's icons: glyphs of the Material Icons font, named by their ligature ("undo", "crop_rotate"),
// as the editor's icon record names them.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace pictavo {

// The icon font's family; the system's font file is added once when the font is not known yet.
QString iconFontFamily();

// The glyph `name` at `size` logical pixels in `colour`.
QPixmap iconPixmap(const QString& name, int size, const QColor& colour, qreal dpr = 2.0);
QIcon icon(const QString& name, int size, const QColor& colour);

}  // namespace pictavo
