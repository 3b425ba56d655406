/*
 * Keeps a text field fitted to its content and paints a shape behind its lines from the field's
 * own layout. The setters for text colour, size and alignment store a value and call restyle(),
 * which writes the formats into the whole document and ends in refit(), where the widget's size is
 * chosen. Typing reaches one of these two through the textChanged handler. On painting,
 * lineMetrics() reads the finished layout, backgroundPaths() turns it into shapes, and
 * paintEvent() fills them before the text is drawn.
 */
#include "pictavo/tools/text/rounded_text_field.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QScrollBar>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

#include "pictavo/render/layer_painter.h"

namespace pictavo {

namespace {

constexpr QRgb kCursorColor = 0xFF004C9E;
constexpr QRgb kHintColor = 0xFFBDBDBD;
constexpr int kCursorWidth = 2;

Qt::Alignment toQt(TextAlign a) {
  return a == TextAlign::left ? Qt::AlignLeft : a == TextAlign::right ? Qt::AlignRight : Qt::AlignHCenter;
}

}  // namespace

RoundedBackgroundTextField::RoundedBackgroundTextField(QWidget* parent) : QTextEdit(parent) {
  setObjectName(QStringLiteral("rounded-background-text-editor-field"));
  setFrameShape(QFrame::NoFrame);
  setAcceptRichText(false);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setCursorWidth(kCursorWidth);
  setAttribute(Qt::WA_TranslucentBackground);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Window, Qt::transparent);
  pal.setColor(QPalette::Text, QColor::fromRgba(kCursorColor));  // the cursor; the text has its own colour
  pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(kHintColor));
  pal.setColor(QPalette::Highlight, QColor(0x15, 0x65, 0xC0, 102));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  setPalette(pal);
  setFont(layerTextFont());
  // restyle() edits the document and can set off textChanged itself; restyling_ keeps that from
  // calling restyle() again.
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (restyling_) return;
    // Typed text takes the current format; only the hint's centring comes and goes.
    if (document()->isEmpty() != wasEmpty_) {
      restyle();
    } else {
      refit();
      viewport()->update();
    }
  });
  restyle();
}

void RoundedBackgroundTextField::setTextColor(QRgb c) {
  textColor_ = c;
  restyle();
}

void RoundedBackgroundTextField::setBackgroundColor(QRgb c) {
  background_ = c;
  // The colour has no effect on the layout, so a repaint is enough.
  viewport()->update();
}

void RoundedBackgroundTextField::setFontSize(double px) {
  fontSize_ = px;
  restyle();
}

void RoundedBackgroundTextField::setAlign(TextAlign a) {
  align_ = a;
  restyle();
}

void RoundedBackgroundTextField::setHint(const QString& hint) {
  setPlaceholderText(hint);
  refit();
}

void RoundedBackgroundTextField::setMaximumFieldWidth(int width) {
  maxWidth_ = std::max(40, width);
  refit();
}

void RoundedBackgroundTextField::restyle() {
  restyling_ = true;
  // Remembered so that the textChanged handler can tell when the field turns empty or stops being
  // so.
  wasEmpty_ = document()->isEmpty();
  QFont f = layerTextFont();
  f.setPixelSize(std::max(1, int(std::round(fontSize_))));
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  setFont(f);
  document()->setDefaultFont(f);
  // Room around the lines for the background's padding (0.3 of a line on each side).
  const double lineHeight = QFontMetricsF(f).height();
  document()->setDocumentMargin(std::ceil(0.3 * lineHeight) + 2);

  QTextCharFormat chars;
  chars.setForeground(QColor::fromRgba(textColor_));
  chars.setFont(f, QTextCharFormat::FontPropertiesAll);
  QTextBlockFormat block;
  // An empty field shows its hint centred.
  block.setAlignment(document()->isEmpty() ? Qt::AlignHCenter : toQt(align_));
  QTextCursor all(document());
  all.beginEditBlock();
  all.select(QTextCursor::Document);
  all.mergeCharFormat(chars);
  all.mergeBlockFormat(block);
  all.endEditBlock();
  QTextCursor c = textCursor();
  c.mergeBlockFormat(block);
  // The merge above reaches text that is already there; this sets the format for what is typed
  // next, which matters most in an empty field.
  setCurrentCharFormat(chars);
  restyling_ = false;
  refit();
  viewport()->update();
}

// Lays the text out twice: first at the widest allowed width to learn how much of it is used, then
// at the fitted one. With maxWidth_ 600 the first pass has 596; an ideal width of 100.2 then gives
// 101 + 2 + 2 = 105 for the widget, and the second pass gets 101.
void RoundedBackgroundTextField::refit() {
  QTextDocument* d = document();
  const double margin = d->documentMargin();
  d->setTextWidth(maxWidth_ - kCursorWidth - 2);
  double ideal = d->idealWidth();
  // Without text the hint sets the width, still capped by maxWidth_ below.
  if (d->isEmpty()) ideal = QFontMetricsF(font()).horizontalAdvance(placeholderText()) + 2 * margin;
  const int w = std::min(maxWidth_, int(std::ceil(ideal)) + kCursorWidth + 2);
  d->setTextWidth(w - kCursorWidth - 2);
  const int h = int(std::ceil(d->size().height()));
  // The height never drops below one line with its margins.
  const QSize fitted(w, std::max(h, int(std::ceil(QFontMetricsF(font()).height() + 2 * margin))));
  if (fitted != fitted_) {
    fitted_ = fitted;
    setFixedSize(fitted_);
    updateGeometry();
  }
}

QSize RoundedBackgroundTextField::sizeHint() const { return fitted_; }

// Walks the blocks and their wrapped lines. A paragraph wrapped into two lines followed by a
// one-line paragraph gives numbers 0, 1, 2 and hardBreak false, true, true. An empty field gives
// no lines, so its hint has no background.
std::vector<LineMetrics> RoundedBackgroundTextField::lineMetrics() const {
  std::vector<LineMetrics> out;
  const QTextDocument* d = document();
  if (d->isEmpty()) return out;
  int number = 0;
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
    const QRectF r = d->documentLayout()->blockBoundingRect(b);
    const QTextLayout* layout = b.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      LineMetrics m;
      m.hardBreak = i + 1 == layout->lineCount();
      m.ascent = line.ascent();
      m.descent = line.descent();
      m.unscaledAscent = line.ascent();
      m.height = line.height();
      m.width = line.naturalTextWidth();
      m.left = r.left() + line.naturalTextRect().left();
      // Line positions count from their block's top, so the block's offset is added.
      m.baseline = r.top() + line.y() + line.ascent();
      m.lineNumber = number++;
      out.push_back(m);
    }
  }
  return out;
}

QList<QPainterPath> RoundedBackgroundTextField::backgroundPaths() const {
  QList<QPainterPath> out;
  for (auto& group : computeLines(lineMetrics())) {
    QPainterPath path = backgroundPath(group);
    if (!path.isEmpty()) out << path;
  }
  return out;
}

void RoundedBackgroundTextField::paintEvent(QPaintEvent* e) {
  if (qAlpha(background_) != 0) {
    // This painter must end before QTextEdit::paintEvent() opens its own on the same viewport,
    // hence the inner scope.
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    for (const QPainterPath& path : backgroundPaths()) p.fillPath(path, QColor::fromRgba(background_));
  }
  QTextEdit::paintEvent(e);
}

}  // namespace pictavo
