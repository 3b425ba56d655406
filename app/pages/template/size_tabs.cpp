/*
 * Builds a row of hand-painted, checkable buttons and keeps one of them current. Clicks and calls
 * from code both go through setCurrent(), which checks the tab, stores its index and fires
 * currentChanged when the index moved.
 */
#include "size_tabs.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include "widgets/style.h"

namespace {

class SizeTab : public QAbstractButton {
 public:
  SizeTab(QString title, QString size) : title_(std::move(title)), size_(std::move(size)) {
    setCheckable(true);
    // Checking one tab unchecks its sibling under the same parent, so no button group is needed.
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setText(title_);
    // The button text is the title alone; the painted size reaches a screen reader only through
    // this name.
    setAccessibleName(size_.isEmpty() ? title_ : title_ + QLatin1Char(' ') + size_);
  }
  QSize sizeHint() const override {
    QFont f = font();
    f.setPixelSize(14);
    const int w = QFontMetrics(f).horizontalAdvance(title_);
    f.setPixelSize(11);
    // The wider of the two lines plus 16 px on each side.
    return {qMax(w, QFontMetrics(f).horizontalAdvance(size_)) + 32, 48};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = style::rgb(style::theme().colorScheme.primary);
    if (underMouse() || hasFocus()) p.fillRect(rect(), QColor(0, 0, 0, hasFocus() ? 18 : 10));
    QFont f = font();
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(isChecked() ? primary : QColor(0x44, 0x47, 0x4e));
    const int lines = size_.isEmpty() ? 1 : 2;
    // The bottom 3 px are kept for the marker of the checked tab, and the text block (20, or 20 +
    // 14) is centred in the rest: at height 48 it starts at 12 with one line, at 5 with two.
    const int top = (height() - 3 - (lines == 1 ? 20 : 34)) / 2;
    p.drawText(QRect(0, top, width(), 20), Qt::AlignCenter, title_);
    if (lines == 2) {
      f.setPixelSize(11);
      p.setFont(f);
      p.setPen(isChecked() ? primary : QColor(0x75, 0x75, 0x75));
      p.drawText(QRect(0, top + 20, width(), 14), Qt::AlignCenter, size_);
    }
    if (isChecked()) p.fillRect(QRect(8, height() - 3, width() - 16, 3), primary);
  }
  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    // The hover shade depends on underMouse(), so entering and leaving must repaint.
    update();
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    update();
  }

 private:
  QString title_, size_;
};

}  // namespace

QString SizeTabs::title(const std::optional<DeviceType>& t) { return t ? t->name() : QStringLiteral("全部模板"); }

QString SizeTabs::sizeText(const std::optional<DeviceType>& t) {
  return t ? QStringLiteral("%1x%2").arg(t->width()).arg(t->height()) : QString();
}

SizeTabs::SizeTabs(QList<std::optional<DeviceType>> types, QWidget* parent) : QWidget(parent), types_(std::move(types)) {
  setObjectName("sizeTabs");
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  for (int i = 0; i < types_.size(); ++i) {
    auto* tab = new SizeTab(title(types_[i]), sizeText(types_[i]));
    tab->setObjectName(QStringLiteral("sizeTab%1").arg(i));
    // Matches the initial current_ of 0; no signal is fired for it.
    tab->setChecked(i == 0);
    // setChecked() does not emit clicked, so setCurrent() cannot call itself through this.
    connect(tab, &QAbstractButton::clicked, this, [this, i] { setCurrent(i); });
    l->addWidget(tab);
    tabs_ << tab;
  }
  l->addStretch(1);
}

// Null when `i` is out of range.
QAbstractButton* SizeTabs::tab(int i) const { return tabs_.value(i); }

void SizeTabs::setCurrent(int i) {
  if (i < 0 || i >= tabs_.size()) return;
  tabs_[i]->setChecked(true);
  if (i == current_) return;
  // Stored before firing, so a listener that asks current() gets the new index.
  current_ = i;
  currentChanged.fire(i);
}
