#pragma once

// Text on a background that follows its lines: each line gets a box with rounded outer corners and
// neighbouring lines are joined by concave inner corners into one outline; empty lines split it.

#include <QFont>
#include <QPainterPath>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "pictavo/model/configs.h"

class QPainter;
class QTextLayout;

namespace pictavo {

// The relative luminance of a colour (sRGB, 0 for black to 1 for white; alpha ignored).
double relativeLuminance(QRgb colour);

// Black when the background's relative luminance is 0.5 or more, white below; none when the
// background is fully transparent.
std::optional<QRgb> foregroundColor(QRgb background);

// One laid-out line, in the text's own coordinates (origin at the top-left of the text box).
struct LineMetrics {
  bool hardBreak = false;
  double ascent = 0;
  double descent = 0;
  double unscaledAscent = 0;
  double height = 0;
  double width = 0;
  double left = 0;
  double baseline = 0;
  int lineNumber = 0;
  bool operator==(const LineMetrics&) const = default;
};

class LineMetricsHelper {
 public:
  LineMetricsHelper(LineMetrics metrics, int lineCount) : metrics(metrics), lineCount(lineCount) {}

  LineMetrics metrics;
  int lineCount;
  std::optional<double> fixedX;
  std::optional<double> fixedFullWidth;

  double x() const;
  double y() const;
  double width() const;
  double fullWidth() const;  // right edge
  double fullHeight() const; // bottom edge
  bool isEmpty() const { return metrics.width == 0; }
  double outerRadius() const { return metrics.height * 10 / 35; }
  double innerRadius() const { return metrics.height * 8 / 35; }
  // The bottom of the inner lines' padding (b of the corner rules).
  double innerBottomPadding() const { return metrics.height * 0.175 / 2; }

  bool operator==(const LineMetricsHelper& o) const {
    return metrics == o.metrics && lineCount == o.lineCount && fixedX == o.fixedX && fixedFullWidth == o.fixedFullWidth;
  }
  QString toString() const;  // "LineMetricsHelper(x: …, y: …, w: …, h: …)"

 private:
  struct Padding {
    double left, top, right, bottom;
  };
  Padding padding() const;
};

// Splits the lines into groups at empty lines (an empty line belongs to none).
std::vector<std::vector<LineMetricsHelper>> computeLines(const std::vector<LineMetrics>& lines);
// The closed background outline of one group (after aligning near-equal lines); empty for an
// empty group or a single empty line.
QPainterPath backgroundPath(std::vector<LineMetricsHelper> group);

// A text laid out for painting at any font size: shaped once at a reference size and scaled, so
// sizes are exact for fractional font sizes and identical on screen and in the export.
class RoundedTextLayout {
 public:
  RoundedTextLayout(const QString& text, double fontSize, TextAlign align, const QFont& baseFont = QFont());
  ~RoundedTextLayout();
  RoundedTextLayout(RoundedTextLayout&&) noexcept;

  QSizeF size() const { return size_; }  // widest line × all lines' heights
  const std::vector<LineMetrics>& lines() const { return lines_; }
  // Background (when not fully transparent) then the glyphs in `textColor`, at `origin`.
  void paint(QPainter& painter, QPointF origin, QRgb textColor, QRgb background) const;

 private:
  std::unique_ptr<QTextLayout> layout_;
  double scale_ = 1;
  QSizeF size_;
  std::vector<LineMetrics> lines_;
};

// The preferred line height of "X" at `fontSize` in the editor's text font.
double preferredLineHeight(double fontSize, const QFont& baseFont = QFont());

}  // namespace pictavo
