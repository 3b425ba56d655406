/*
 * Lays out text at one fixed reference size and scales the results to the requested font size,
 * then paints it over a rounded background that hugs the lines. The constructor measures each line
 * into metrics in target units. To paint, computeLines splits those metrics into groups at empty
 * lines, and backgroundPath traces one outline around each group. The text itself is drawn last,
 * from the unscaled layout.
 */
#include "pictavo/model/rounded_text.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace pictavo {

namespace {

// Layout happens at this pixel size; a font size of 24 then gives a scale of 0.25.
constexpr int kReferencePixelSize = 96;

double roundHalfAway(double v) { return std::round(v); }

QFont referenceFont(const QFont& base) {
  QFont f(base);
  f.setPixelSize(kReferencePixelSize);
  f.setHintingPreference(QFont::PreferNoHinting);  // metrics then scale linearly
  return f;
}

}  // namespace

// Undoes the sRGB curve per channel and weights the results, giving 0 for black and 1 for white.
// Alpha is not taken into account.
double relativeLuminance(QRgb c) {
  const auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

std::optional<QRgb> foregroundColor(QRgb bg) {
  if (qAlpha(bg) == 0) return std::nullopt;
  // Mid grey 128 has a luminance of about 0.22 and gets white text; pure green has about 0.72 and
  // gets black.
  return relativeLuminance(bg) >= 0.5 ? 0xFF000000u : 0xFFFFFFFFu;
}

LineMetricsHelper::Padding LineMetricsHelper::padding() const {
  const double h = metrics.height;
  if (metrics.lineNumber == 0) return {0.3 * h, 0.3 * h, 0.3 * h, h * 0.175 / 2};
  return {0.3 * h, 0, 0.3 * h, h * 0.175 / 2};
}

// A fixedX or fixedFullWidth set by backgroundPath overrides the measured edge.
double LineMetricsHelper::x() const { return fixedX ? *fixedX : roundHalfAway(metrics.left - padding().left); }
double LineMetricsHelper::y() const { return metrics.baseline - metrics.ascent; }
double LineMetricsHelper::width() const { return roundHalfAway(metrics.width + padding().right); }
// Despite the name this is the x coordinate of the right edge, not a width, just as fullHeight is
// the y coordinate of the bottom edge. Outline code must not add x() or y() to them.
double LineMetricsHelper::fullWidth() const {
  if (fixedFullWidth) return *fixedFullWidth;
  if (metrics.width == 0) return roundHalfAway(x());
  return roundHalfAway(x() + width() + padding().left);
}
double LineMetricsHelper::fullHeight() const { return y() + metrics.height + padding().bottom; }

QString LineMetricsHelper::toString() const {
  return QStringLiteral("LineMetricsHelper(x: %1, y: %2, w: %3, h: %4)").arg(x()).arg(y()).arg(fullWidth()).arg(fullHeight());
}

// Widths 50, 0, 0, 30 give the groups {50}, {} and {30}. Empty groups are harmless to the painter,
// since backgroundPath returns an empty path for them.
std::vector<std::vector<LineMetricsHelper>> computeLines(const std::vector<LineMetrics>& lines) {
  std::vector<std::vector<LineMetricsHelper>> groups(1);
  for (const LineMetrics& m : lines) {
    if (m.width != 0)
      groups.back().emplace_back(m, int(lines.size()));
    else
      groups.emplace_back();
  }
  return groups;
}

// Takes the group by value because aligning the lines changes them. With two or more lines, the
// outline runs down the left side, across the bottom, up the right side and back along the top.
QPainterPath backgroundPath(std::vector<LineMetricsHelper> g) {
  QPainterPath path;
  if (g.empty()) return path;
  if (g.size() == 1) {
    const LineMetricsHelper& l = g.front();
    if (l.isEmpty()) return path;
    const double r = l.outerRadius();
    path.addRoundedRect(QRectF(QPointF(l.x(), l.y()), QPointF(l.fullWidth(), l.fullHeight())), r, r);
    return path;
  }
  // Align near-equal lines to the line below, so no small steps appear.
  for (size_t i = 0; i + 1 < g.size(); ++i) {
    LineMetricsHelper& l = g[i];
    const LineMetricsHelper& n = g[i + 1];
    // With an outer radius of 10, widths 100 and 103 differ by 3, so the upper line takes over
    // both edges of the lower one. The last line is never changed.
    if (std::abs(std::round(l.metrics.width - n.metrics.width)) <= l.outerRadius()) {
      l.fixedX = n.x();
      l.fixedFullWidth = n.fullWidth();
    }
  }
  const auto quad = [&path](double cx, double cy, double ex, double ey) { path.quadTo(cx, cy, ex, ey); };
  const LineMetricsHelper& first = g.front();
  const LineMetricsHelper& last = g.back();
  path.moveTo(first.x() + first.outerRadius(), first.y());

  // Left side, top to bottom.
  const LineMetricsHelper* prev = &g.front();
  for (size_t i = 0; i < g.size(); ++i) {
    const LineMetricsHelper& l = g[i];
    const double ro = l.outerRadius(), ri = l.innerRadius(), b = l.innerBottomPadding();
    const bool isLast = i + 1 == g.size();
    const auto topLeft = [&] {
      // The corner is no larger than the step it rounds: a step of 4 with ro = 10 gives 4, and a
      // line level with the one above gets 0. The first line has no neighbour above and uses the
      // full radius.
      const double c = (&l == prev) ? ro : std::clamp(prev->x() - l.x(), 0.0, ro);
      path.lineTo(l.x() + c, l.y());
      quad(l.x(), l.y(), l.x(), l.y() + c);
    };
    if (i == 0 || prev->x() > l.x()) {
      if (!isLast) topLeft();
    }
    if (isLast) {
      topLeft();
      path.lineTo(l.x(), l.fullHeight() - ro);
      quad(l.x(), l.fullHeight(), l.x() + ro, l.fullHeight());
      break;
    }
    const LineMetricsHelper& n = g[i + 1];
    // The next line starts further left, so the edge bends outwards above this line's bottom; the
    // next line's own top-left corner follows in its turn.
    if (l.x() > n.x()) {
      const double c = std::clamp(l.x() - n.x(), 0.0, ri);
      path.lineTo(l.x(), l.fullHeight() - c);
      quad(l.x(), l.fullHeight() - b, l.x() - c, l.fullHeight() - b);
    } else if (l.x() < n.x()) {
      path.lineTo(l.x(), l.fullHeight() - ro);
      quad(l.x(), l.fullHeight(), l.x() + ro, l.fullHeight());
      const double c = std::clamp(n.x() - l.x(), 0.0, ri);
      path.lineTo(n.x() - c, n.y() + b);
      quad(n.x(), n.y() + b, n.x(), n.y() + b + c);
    }
    prev = &l;
  }
  path.lineTo(last.fullWidth() / 2, last.fullHeight());

  // Right side, bottom to top.
  prev = &g.back();
  // The test happens before the decrement, so k runs from size - 1 to 0 and the unsigned index
  // never wraps inside the body.
  for (size_t k = g.size(); k-- > 0;) {
    const LineMetricsHelper& l = g[k];
    const double ro = l.outerRadius(), ri = l.innerRadius();
    const auto bottomRight = [&] {
      path.lineTo(l.fullWidth() - ro, l.fullHeight());
      quad(l.fullWidth(), l.fullHeight(), l.fullWidth(), l.fullHeight() - ro);
    };
    // `prev` is now the line below. On the first pass it is the line itself, and only the bottom
    // corner is due.
    if (&l == prev) {
      bottomRight();
    } else {
      const LineMetricsHelper& p = *prev;
      const double b = p.innerBottomPadding();
      if (l.fullWidth() > p.fullWidth()) {
        path.lineTo(p.fullWidth(), p.y() + b + ri);
        quad(p.fullWidth(), p.y() + b, p.fullWidth() + ri, p.y() + b);
        bottomRight();
      } else if (l.fullWidth() < p.fullWidth()) {
        const double lb = l.innerBottomPadding();
        path.lineTo(p.fullWidth(), p.y() + ro);
        quad(p.fullWidth(), p.y(), p.fullWidth() - ro, p.y());
        path.lineTo(l.fullWidth() + ri, l.fullHeight() - lb);
        quad(l.fullWidth(), l.fullHeight() - lb, l.fullWidth(), l.fullHeight() - lb - ri);
      }
    }
    if (k == 0) {
      path.lineTo(l.fullWidth(), l.y() + ro);
      quad(l.fullWidth(), l.y(), l.fullWidth() - ro, l.y());
    }
    prev = &l;
  }
  path.lineTo(first.fullWidth() / 2, first.y());
  path.closeSubpath();
  return path;
}

RoundedTextLayout::RoundedTextLayout(const QString& text, double fontSize, TextAlign align, const QFont& baseFont)
    : layout_(std::make_unique<QTextLayout>()) {
  QString t = text;
  // QTextLayout handles a single paragraph and breaks at the line separator character, not at a
  // newline.
  t.replace(QLatin1Char('\n'), QChar::LineSeparator);
  layout_->setText(t);
  layout_->setFont(referenceFont(baseFont));
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout_->setTextOption(option);
  scale_ = fontSize / kReferencePixelSize;

  layout_->beginLayout();
  double y = 0, widest = 0;
  std::vector<QTextLine> made;
  for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
    // Wide enough for lines to end at separators alone; the real extent comes from
    // naturalTextWidth.
    line.setLineWidth(1e7);
    line.setPosition(QPointF(0, y));
    y += line.height();
    widest = std::max(widest, line.naturalTextWidth());
    made.push_back(line);
  }
  layout_->endLayout();

  // A second pass is needed because alignment depends on the widest line. With a widest of 200, a
  // line of 100 starts at 0, 50 or 100 for left, centre or right.
  for (QTextLine& line : made) {
    const double nw = line.naturalTextWidth();
    const double x = align == TextAlign::left ? 0 : align == TextAlign::center ? (widest - nw) / 2 : widest - nw;
    // Positions inside the layout stay in reference units, while the metrics below are multiplied
    // by scale_.
    line.setPosition(QPointF(x, line.y()));
    LineMetrics m;
    m.hardBreak = true;
    m.ascent = line.ascent() * scale_;
    m.descent = line.descent() * scale_;
    m.unscaledAscent = m.ascent;
    m.height = line.height() * scale_;
    m.width = nw * scale_;
    m.left = x * scale_;
    m.baseline = (line.y() + line.ascent()) * scale_;
    m.lineNumber = line.lineNumber();
    lines_.push_back(m);
  }
  size_ = QSizeF(widest * scale_, y * scale_);
}

// Defaulted here, where QTextLayout is a complete type, as unique_ptr needs in order to delete it.
RoundedTextLayout::~RoundedTextLayout() = default;
RoundedTextLayout::RoundedTextLayout(RoundedTextLayout&&) noexcept = default;

void RoundedTextLayout::paint(QPainter& p, QPointF origin, QRgb textColor, QRgb background) const {
  p.save();
  p.translate(origin);
  p.setRenderHint(QPainter::Antialiasing);
  if (qAlpha(background) != 0) {
    for (auto& group : computeLines(lines_)) {
      const QPainterPath path = backgroundPath(group);
      if (!path.isEmpty()) p.fillPath(path, QColor::fromRgba(background));
    }
  }
  // The background is already in target units, so it has to be filled before this scaling, which
  // only the reference-size text needs.
  p.scale(scale_, scale_);
  p.setPen(QColor::fromRgba(textColor));
  layout_->draw(&p, QPointF(0, 0));
  p.restore();
}

// Measures a whole line, ascent and descent included, so the result depends on the font and not on
// the height of the letter.
double preferredLineHeight(double fontSize, const QFont& baseFont) {
  return RoundedTextLayout(QStringLiteral("X"), fontSize, TextAlign::left, baseFont).size().height();
}

}  // namespace pictavo
