/*
 * Supplies parts for the device pages: a title bar with a back button, a clearable search field, a
 * dialog's title row, a table cell with a battery gauge, colour swatches and a two-column table of
 * facts. They work independently, except that the table's type rows include swatches. The swatches
 * and the table's frame are painted from computed geometry, while the table's labels and values
 * are child widgets. Helpers that return a widget without a parent leave it to the caller to place
 * it.
 */
#include "device_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "device_format.h"
#include "shell_style.h"
#include "tab_navigator.h"
#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/battery_widget.h"
#include "widgets/paginated_table.h"
#include "widgets/table_rows_model.h"

namespace {

const QColor kIconGrey(0x44, 0x47, 0x4e);

}  // namespace

// ---------------------------------------------------------------------------------------- app bar

AppBar::AppBar(const QString& title, QWidget* page, QWidget* parent) : QWidget(parent) {
  setObjectName("appBar");
  setFixedHeight(56);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(8, 4, 16, 4);
  l->setSpacing(8);
  back_ = new QToolButton;
  back_->setObjectName("backButton");
  Accessible::nameByToolTip(back_, QStringLiteral("返回"));
  back_->setAutoRaise(true);
  back_->setFocusPolicy(Qt::StrongFocus);
  back_->setIcon(shell::icon(DeviceIcons::back, 24, kIconGrey));
  back_->setIconSize(QSize(24, 24));
  back_->setFixedSize(40, 40);
  // The bar keeps the bare pointer, so page must stay valid as long as the button can be clicked.
  QObject::connect(back_, &QToolButton::clicked, this, [page] { TabNavigator::popLater(page); });
  l->addWidget(back_);
  auto* t = new QLabel(title);
  t->setObjectName("appBarTitle");
  QFont f = t->font();
  f.setPixelSize(18);
  f.setBold(true);
  t->setFont(f);
  l->addWidget(t);
  l->addStretch(1);
  actions_ = new QHBoxLayout;
  actions_->setSpacing(8);
  l->addLayout(actions_);
}

// The action layout follows the stretch, so actions sit at the right end in the order they were
// added, and the bar becomes their parent.
void AppBar::addAction(QWidget* action) { actions_->addWidget(action); }

// ---------------------------------------------------------------------------------------- search field

FilterField::FilterField(const QString& hint, QWidget* parent) : SearchField(hint, parent) {
  // The clear button is a child floating over the field, not a layout item, so the right margin
  // has to keep the text from running beneath it.
  setTextMargins(26, 0, 30, 0);
  clear_ = new QToolButton(this);
  clear_->setObjectName("clearButton");
  Accessible::nameByToolTip(clear_, QStringLiteral("清除"));
  clear_->setAutoRaise(true);
  clear_->setFocusPolicy(Qt::StrongFocus);
  clear_->setCursor(Qt::PointingHandCursor);
  clear_->setIcon(shell::icon(DeviceIcons::clear, 18, kIconGrey));
  clear_->setIconSize(QSize(18, 18));
  clear_->setFixedSize(26, 26);
  clear_->hide();
  connect(clear_, &QToolButton::clicked, this, [this] {
    // Clearing emits textChanged, which hides the very button that was clicked; the focus then
    // goes back to the field so that typing can go on.
    clear();
    setFocus();
  });
  connect(this, &QLineEdit::textChanged, clear_, [this](const QString& t) { clear_->setVisible(!t.isEmpty()); });
}

void FilterField::resizeEvent(QResizeEvent* e) {
  SearchField::resizeEvent(e);
  clear_->move(width() - clear_->width() - 6, (height() - clear_->height()) / 2);
}

// ---------------------------------------------------------------------------------------- dialogs

QWidget* dialogTitleRow(const QString& title, QDialog* dialog) {
  auto* row = new QWidget;
  auto* head = new QHBoxLayout(row);
  head->setContentsMargins(0, 0, 0, 0);
  auto* t = new QLabel(title);
  t->setObjectName("dialogTitle");
  QFont tf = t->font();
  tf.setPixelSize(22);
  t->setFont(tf);
  head->addWidget(t, 1);
  head->addWidget(style::dialogCloseButton(dialog, kIconGrey));
  return row;
}

// ---------------------------------------------------------------------------------------- battery cell

void BatteryCellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!PaginatedTable::paintCellBackground(p, option, index)) return;  // filler row
  const QVariant level = index.data(BatteryRole::level);
  const QRect cell = option.rect;
  // A 48 px cell gives a gauge 32 high and 32 * 14 / 24 = 18 wide, so the text begins 15 + 18 + 8
  // = 41 px from the cell's left. The floor of 8 keeps some gauge in very low rows.
  const int gaugeH = std::max(8, cell.height() - 16);
  const int gaugeW = gaugeH * 14 / 24;
  const QRectF gauge(cell.left() + 15, cell.top() + 8, gaugeW, gaugeH);
  BatteryWidget::paint(*p, gauge, level.isValid() ? level.toInt() : 0);
  const QRect text(int(gauge.right()) + 8, cell.top(), cell.right() - int(gauge.right()) - 8, cell.height());
  QFont f = option.font;
  f.setPixelSize(14);
  QFont sf = option.font;
  sf.setPixelSize(12);
  const QFontMetrics fm(f), sfm(sf);
  const QString sub = index.data(TableRole::subtitle).toString();
  // Both lines are centred as one block; without a subtitle the main line is centred alone.
  const int total = fm.height() + (sub.isEmpty() ? 0 : 2 + sfm.height());
  const int top = cell.center().y() - total / 2;
  // The view uses the same painter for other cells, so font and pen must not leak out of here.
  p->save();
  p->setFont(f);
  QColor colour(Qt::black);
  if (const QVariant c = index.data(Qt::ForegroundRole); c.isValid()) colour = c.value<QColor>();
  p->setPen(colour);
  p->drawText(QRect(text.left(), top, text.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
              index.data(Qt::DisplayRole).toString());
  if (!sub.isEmpty()) {
    p->setFont(sf);
    p->setPen(QColor(0x75, 0x75, 0x75));
    p->drawText(QRect(text.left(), top + fm.height() + 2, text.width(), sfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                sfm.elidedText(sub, Qt::ElideRight, text.width()));
  }
  p->restore();
}

// ---------------------------------------------------------------------------------------- swatches

namespace {
constexpr int kSwatch = 20, kSwatchGap = 5, kNameHeight = 16;
}

ColorSwatches::ColorSwatches(QList<DeviceColor> colors, QWidget* parent) : QWidget(parent), colors_(std::move(colors)) {
  setObjectName("colorSwatches");
  QStringList names;
  for (const auto& c : colors_) names << c.name;
  // The names are painted, not held in labels, so assistive tools can get them only from here.
  setAccessibleName(names.join(u'、'));
}

QSize ColorSwatches::sizeHint() const {
  // Three colours ask for 3 * 25 + 10 = 85 by 42 px.
  return {int(colors_.size()) * (kSwatch + kSwatchGap) + 10, kSwatch + kNameHeight + 6};
}

void ColorSwatches::paintEvent(QPaintEvent*) {
  if (colors_.isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QSize natural = sizeHint();
  // Shrinks to fit but never enlarges: three colours in 170 x 21 give ratios of 2 and 0.5, so the
  // scale is 0.5. The translations on either side of scale make it shrink about the widget's
  // centre.
  const double scale = std::min({1.0, double(width()) / natural.width(), double(height()) / natural.height()});
  p.translate(width() / 2.0, height() / 2.0);
  p.scale(scale, scale);
  p.translate(-natural.width() / 2.0, -natural.height() / 2.0);
  // Spread evenly over the natural width.
  const double slot = double(natural.width()) / colors_.size();
  QFont f = font();
  f.setPixelSize(12);
  p.setFont(f);
  for (int i = 0; i < colors_.size(); ++i) {
    const double cx = slot * i + slot / 2.0 - kSwatchGap / 2.0;
    const QRectF circle(cx - kSwatch / 2.0, 3, kSwatch, kSwatch);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor::fromRgba(colors_[i].argb));
    p.drawEllipse(circle);
    p.setPen(Qt::black);
    p.drawText(QRectF(cx - slot / 2.0, circle.bottom() + 2, slot, kNameHeight), Qt::AlignCenter, colors_[i].name);
  }
}

// ---------------------------------------------------------------------------------------- facts table

namespace {
constexpr int kFactRowHeight = 44, kLabelWidth = 120, kValueWidth = 200;
}

QLabel* FactsTable::text(const QString& value) {
  auto* l = new QLabel(value);
  l->setAlignment(Qt::AlignCenter);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// The value widgets have no parent until a FactsTable is built from the rows and adopts them.
// Without a known type the size falls back to kNone and the swatches are empty.
QList<std::pair<QString, QWidget*>> FactsTable::typeRows(const BleDevice& d) {
  const std::optional<DeviceType> type = d.type();
  return {
      {QStringLiteral("蓝牙名称"), text(DeviceFormat::advertisedName(d))},
      {QStringLiteral("设备类型"), text(DeviceFormat::typeText(d))},
      {QStringLiteral("宽x高"),
       text(type ? QStringLiteral("%1x%2").arg(type->width()).arg(type->height()) : DeviceFormat::kNone)},
      {QStringLiteral("支持颜色"), new ColorSwatches(type ? type->colors() : QList<DeviceColor>{})},
  };
}

FactsTable::FactsTable(const QList<std::pair<QString, QWidget*>>& rows, bool fixedWidths, QWidget* parent)
    : QWidget(parent), fixed_(fixedWidths) {
  setObjectName("factsTable");
  for (const auto& [label, value] : rows) {
    auto* l = new QLabel(label, this);
    l->setAlignment(Qt::AlignCenter);
    value->setParent(this);
    rows_.append({l, value});
  }
  // The extra pixel holds the closing line: four rows make 177.
  const int h = int(rows_.size()) * kFactRowHeight + 1;
  if (fixed_) {
    setFixedSize(kLabelWidth + kValueWidth + 1, h);
  } else {
    setFixedHeight(h);
    setMinimumWidth(160);
  }
  // Needed here because Qt may hold back the resize event until the widget is shown.
  place();
}

// Takes the first row with this label whose value is a QLabel; an unknown label or a swatch row
// gives an empty string.
QString FactsTable::valueText(const QString& label) const {
  for (const auto& [l, v] : rows_)
    if (l->text() == label)
      if (auto* t = qobject_cast<QLabel*>(v)) return t->text();
  return {};
}

void FactsTable::resizeEvent(QResizeEvent*) { place(); }

// A flexible table keeps the fixed one's 120 to 200 split: at width 241, w is 240 and the label
// column 90. The insets keep the children off the lines, which they would otherwise cover.
// paintEvent computes the same column, so the two must change together.
void FactsTable::place() {
  const int w = width() - 1;
  const int labelW = fixed_ ? kLabelWidth : w * 120 / 320;
  for (int i = 0; i < rows_.size(); ++i) {
    const int top = i * kFactRowHeight;
    rows_[i].first->setGeometry(1, top + 1, labelW - 1, kFactRowHeight - 1);
    rows_[i].second->setGeometry(labelW + 4, top + 3, w - labelW - 7, kFactRowHeight - 5);
  }
}

void FactsTable::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  // Half a pixel inward puts the 1 px pen on pixel centres, so the frame stays sharp. Smoothing
  // serves the rounded corners and is turned off for the straight lines.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.drawRoundedRect(box, 8, 8);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int w = width() - 1;
  const int labelW = fixed_ ? kLabelWidth : w * 120 / 320;
  p.drawLine(labelW, 0, labelW, height() - 1);
  for (int i = 1; i < rows_.size(); ++i) p.drawLine(0, i * kFactRowHeight, w, i * kFactRowHeight);
}
