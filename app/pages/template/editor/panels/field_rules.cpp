/*
 * Turns raw field text, stored angles and picture sizes into values the panels can show or store,
 * with no state of its own. Text passes through parse(), and the shows... functions compare its
 * result with the stored value after the same rounding a field applies. The sizing functions build
 * on usableRatio() and quarterOrOwn().
 */
#include "field_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace FieldRules {

// Qt's isDigit() also accepts digits of other scripts, hence the bound of 128.
QString leadingSignedDigits(const QString& text) {
  qsizetype n = 0;
  if (n < text.size() && text.at(n) == QLatin1Char('-')) ++n;
  while (n < text.size() && text.at(n).isDigit() && text.at(n).unicode() < 128) ++n;
  return text.left(n);
}

QString digitsOnly(const QString& text) {
  QString out;
  for (QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out.append(c);
  return out;
}

std::optional<double> parse(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

qint64 truncated(double value) {
  if (!std::isfinite(value)) return 0;
  // Clamping before the cast keeps huge values inside qint64, where the conversion would otherwise
  // be undefined; -2.7 gives -2.
  return qint64(std::clamp(std::trunc(value), -9.0e15, 9.0e15));
}

QString truncatedText(double value) { return QString::number(truncated(value)); }

bool showsTruncated(const QString& text, double value) {
  return truncated(parse(text).value_or(0)) == truncated(value);
}

double shownDegrees(double radians) {
  if (!std::isfinite(radians)) return 0;
  double d = std::fmod(radians * 180 / std::numbers::pi, 360);
  // fmod keeps the sign: -pi/2 gives -90, then 270. A tiny negative remainder can round up to
  // exactly 360 here, which the next line turns into 0.
  if (d < 0) d += 360;
  return d >= 360 ? 0 : d;
}

int roundedDegrees(double radians) { return int(std::lround(shownDegrees(radians))); }

double radiansOf(double degrees) { return degrees * std::numbers::pi / 180; }

bool showsDegrees(const QString& text, double radians) {
  const qint64 typed = truncated(parse(text).value_or(0));
  return typed % 360 == roundedDegrees(radians) % 360;
}

std::optional<double> usableRatio(std::optional<double> ratio) {
  if (!ratio || !std::isfinite(*ratio) || *ratio <= 0) return std::nullopt;
  return ratio;
}

namespace {
QSizeF emptied(std::optional<double> ratio) { return {100, ratio ? 100 / *ratio : 100}; }
}  // namespace

QSizeF widthTyped(QSizeF current, const QString& text, bool lock, std::optional<double> ratio) {
  const auto r = usableRatio(ratio);
  const auto typed = parse(text);
  if (!typed) return emptied(r);
  // With the lock on and ratio 2, "300" gives 300 x 150, while "0" is raised to 1 and gives 1 x
  // 0.5.
  const double w = std::max(1.0, *typed);
  return {w, lock ? w / r.value_or(1) : current.height()};
}

QSizeF heightTyped(QSizeF current, const QString& text, bool lock, std::optional<double> ratio) {
  const auto r = usableRatio(ratio);
  const auto typed = parse(text);
  if (!typed) return emptied(r);
  const double h = std::max(1.0, *typed);
  return {lock ? h * r.value_or(1) : current.width(), h};
}

namespace {
// The quarter rule, or the picture's own size.
QSizeF quarterOrOwn(QSize picture, QSize templ) {
  const double w = picture.width(), h = picture.height();
  const double quarterW = templ.width() / 4.0, quarterH = templ.height() / 4.0;
  // Exceeding either quarter triggers scaling, always to the quarter width: 400 x 300 on 800 x 800
  // becomes 200 x 150.
  if (w > quarterW || h > quarterH) return {quarterW, quarterW * h / w};
  return {w, h};
}
}  // namespace

std::optional<QSizeF> newPictureSize(QSize picture, QSize templ) {
  if (picture.width() <= 0 || picture.height() <= 0) return std::nullopt;
  // Tested before the quarter rule, which would otherwise shrink a full-size picture.
  if (picture == templ) return QSizeF(templ);
  return quarterOrOwn(picture, templ);
}

std::optional<QSizeF> editedPictureSize(QSizeF current, QSize picture, QSize templ) {
  if (picture.width() <= 0 || picture.height() <= 0) return std::nullopt;
  if (current == QSizeF(picture)) return current;
  return quarterOrOwn(picture, templ);
}

}  // namespace FieldRules
