#pragma once
// The parsing, display and sizing rules of the editor's style fields and picture blocks, apart from
// any widget so they can be checked on their own.

#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

namespace FieldRules {

// The leading run of an optional minus sign and digits: "12a3" keeps "12", "a1" keeps "".
QString leadingSignedDigits(const QString& text);
// The digits alone: "1a2" keeps "12".
QString digitsOnly(const QString& text);
// The number a field's text stands for; nothing for "", a lone "-" or anything else unreadable.
std::optional<double> parse(const QString& text);
// What a field shows for a value: the integer toward zero ("0" for a value that is not finite).
qint64 truncated(double value);
QString truncatedText(double value);
// Whether a number field's text already stands for `value` (an unreadable text stands for 0), so it
// is left alone while the user types "-" or "-25".
bool showsTruncated(const QString& text, double value);

// Degrees as the controls show a rotation in radians: in [0, 360) whatever the stored turn.
double shownDegrees(double radians);
// The same rounded to a whole degree (359.6 reads 360).
int roundedDegrees(double radians);
double radiansOf(double degrees);
// Whether a degree field's text stands for the rotation (whole turns apart count as the same).
bool showsDegrees(const QString& text, double radians);

// A width-to-height ratio that locked edits can use: finite and positive, else none.
std::optional<double> usableRatio(std::optional<double> ratio);
// The size after a keystroke in the width or the height field. A typed side is at least 1; the other
// follows the ratio while `lock` is on (1 without a usable ratio) and stays otherwise. A text that
// does not parse gives 100 wide and 100 / ratio high (100 without a ratio).
QSizeF widthTyped(QSizeF current, const QString& text, bool lock, std::optional<double> ratio);
QSizeF heightTyped(QSizeF current, const QString& text, bool lock, std::optional<double> ratio);

// A block for a picture of `picture` pixels on a template of `templ`: the template's size for a
// picture of exactly that size; a quarter of the template's width, aspect kept, when either side is
// larger than a quarter of the template's; the picture's own size otherwise. Nothing for a picture
// without pixels.
std::optional<QSizeF> newPictureSize(QSize picture, QSize templ);
// The block's size after its picture was edited into `picture`: unchanged when it already is the
// picture's size, else the quarter rule, else the picture's size. Nothing without pixels.
std::optional<QSizeF> editedPictureSize(QSizeF current, QSize picture, QSize templ);

}  // namespace FieldRules
