#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "values/theme_data.h"

// Material Icons code points the shell draws (the font has filled glyphs only; outlined ones are
// drawn as the glyph's contour).
namespace icons {
inline constexpr char16_t home = 0xe88a, devices = 0xe1b1, colorLens = 0xe3b7, message = 0xe0c9, task = 0xf075,
                          recordVoiceOver = 0xe91f, palette = 0xe40a, settings = 0xe8b8, close = 0xe5cd,
                          bluetooth = 0xe1a7, bluetoothDisabled = 0xe1a9, upload = 0xf09b, chevronRight = 0xe5cc,
                          download = 0xf090, minimize = 0xe931, maximize = 0xe3c6, restore = 0xe3e0,
                          checkCircle = 0xe86c, cancel = 0xe5c9, info = 0xe88e;
}

namespace shell {

QString iconFontFamily();
// One glyph at `size` logical pixels; `outlined` draws its contour only.
QPixmap iconPixmap(char16_t code, int size, const QColor& colour, bool outlined = false, qreal dpr = 2.0);
QIcon icon(char16_t code, int size, const QColor& colour, bool outlined = false);

// The shell's dialogs draw their own title: no system frame, a white card with a thin border.
void frameDialog(class QDialog* dialog);

// The theme the shell draws with now.
const ThemeData& theme();
inline QColor rgb(QRgb c) { return QColor::fromRgba(c); }

}  // namespace shell
