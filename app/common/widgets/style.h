#pragma once
// The look every page shares: the Material Icons glyphs and the running theme.

#include <QColor>
#include <QIcon>
#include <QMargins>
#include <QPixmap>
#include <QString>
#include <functional>

#include "values/theme_data.h"

// Material Icons code points (the font has filled glyphs only; outlined ones are drawn as the
// glyph's contour, or taken from the font's own outline variants such as starBorder).
namespace icons {
inline constexpr char16_t home = 0xe88a, devices = 0xe1b1, colorLens = 0xe3b7, message = 0xe0c9, task = 0xf075,
                          recordVoiceOver = 0xe91f, palette = 0xe40a, settings = 0xe8b8, close = 0xe5cd,
                          bluetooth = 0xe1a7, bluetoothDisabled = 0xe1a9, upload = 0xf09b, chevronRight = 0xe5cc,
                          download = 0xf090, minimize = 0xe931, maximize = 0xe3c6, restore = 0xe3e0,
                          checkCircle = 0xe86c, cancel = 0xe5c9, info = 0xe88e, add = 0xe145, star = 0xe838,
                          starBorder = 0xe83a, folder = 0xe2c7, folderOutlined = 0xe2c8, folderMove = 0xe675,
                          moreHoriz = 0xe5d3, edit = 0xe3c9, deleteIcon = 0xe872, search = 0xe8b6,
                          filter = 0xef4f, checkBox = 0xe834, error = 0xe000;
}

class QDialog;
class QObject;
class QLabel;
class QPushButton;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QToolButton;

namespace style {

QString iconFontFamily();
// One glyph at `size` logical pixels; `outlined` draws its contour only.
QPixmap iconPixmap(char16_t code, int size, const QColor& colour, bool outlined = false, qreal dpr = 2.0);
QIcon icon(char16_t code, int size, const QColor& colour, bool outlined = false);

// Dialogs draw their own title: no system frame, a white card with a thin border.
void frameDialog(QDialog* dialog);
// A dialog's title line (20 pixels).
QLabel* dialogTitle(const QString& text);
// The × of a dialog's title line: rejects `dialog`, reachable by Tab, named "关闭" for screen readers.
QToolButton* dialogCloseButton(QDialog* dialog, const QColor& colour = QColor(0x44, 0x47, 0x4e));
// The usual title line: the title (20 pixels) on the left, the × on the right.
QHBoxLayout* dialogHeader(QDialog* dialog, const QString& title);
// A dialog's button: the primary one filled in the theme's primary colour, the others flat.
QPushButton* dialogButton(const QString& text, bool primary);
// A dialog that deletes itself on close, framed as above (key `objectName`, `title` also its window
// title), with its column: these margins and spacing, the usual title line first.
QVBoxLayout* headedDialog(QDialog* dialog, const char* objectName, const QString& title, const QMargins& margins,
                          int spacing);
// A dialog's closing buttons at the end of `row`: "关闭" (key closeButton), which rejects `dialog`,
// then the primary `primaryText` (key `primaryKey`), which the caller connects.
struct DialogButtons {
  QPushButton* close;
  QPushButton* primary;
};
DialogButtons addDialogButtons(QDialog* dialog, QBoxLayout* row, const QString& primaryText,
                               const char* primaryKey = "confirmButton");
// A rounded, outlined button in the primary colour with a glyph before its text (40 high).
QPushButton* outlinedButton(const QString& text, char16_t glyph, const char* objectName);

// The theme the program draws with now (the configured one, or the default before start-up).
const ThemeData& theme();
inline QColor rgb(QRgb c) { return QColor::fromRgba(c); }
// `c` with its alpha set to `opacity` (0 to 1).
QColor withOpacity(QRgb c, double opacity);
// Runs `apply` now and again after every theme change, for as long as `owner` lives: style sheets
// and icon pixmaps baked from the theme are redone in place, so a switch keeps the page's state.
void followTheme(QObject* owner, std::function<void()> apply);

}  // namespace style
