/*
 * Builds the typography controls of a text block and keeps each in step with the observables it
 * edits. A user action writes to an observable, and its changed signal, or a direct call after the
 * write, redraws the control from the stored value, so the observable remains the one source of
 * truth. Most controls hold plain references, so whoever creates them must keep the observed
 * values alive; TextFont does this by sharing ownership of the block. Redrawing uses blocked
 * signals, or setters whose signals the controls do not listen to, so that showing a value does
 * not write it back.
 */
#include "font_controls.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/accessible.h"
#include "entities/template.h"
#include "field_controls.h"
#include "field_rules.h"
#include "panel_kit.h"
#include "widgets/style.h"
#include "reactive/registry.h"
#include "services/config_store.h"
#include "values/tables.h"

using namespace FieldRules;

// Returns a reference, so the fallback has to be a static that outlives the call. A drop-down
// built on the fallback stays bound to that list and does not move to the configuration's list
// later.
ObservableList<FontFamily>& offeredFonts() {
  if (auto* config = Registry::instance().tryFind<ConfigStore>()) return config->fonts;
  static ObservableList<FontFamily> none;
  return none;
}

// ---- FontFamilyDropDownButton

FontFamilyDropDownButton::FontFamilyDropDownButton(Observable<FontFamily>& fontFamily,
                                                   ObservableList<FontFamily>& families, QWidget* parent)
    : QComboBox(parent), fontFamily_(fontFamily), families_(families) {
  setObjectName(QStringLiteral("fontFamily"));
  setAccessibleName(QStringLiteral("字库"));
  setFocusPolicy(Qt::StrongFocus);
  // The width follows a minimum of six characters instead of the longest family name, which could
  // stretch a narrow panel.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(6);
  fill();
  // activated is emitted for a choice by the user and not for setCurrentIndex(), so showChosen()
  // cannot come back through this handler.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    const QString value = itemData(index).toString();
    // An item carries only the family's value, so the full record is looked up again in the list.
    // If two entries share a value, the first one is stored.
    for (const FontFamily& f : families_) {
      if (f.value.value_or(QString()) == value) {
        fontFamily_.set(f);
        break;
      }
    }
    showChosen();
  });
  families_.changed.connect(this, [this] { fill(); });
  fontFamily_.changed.connect(this, [this] { showChosen(); });
}

void FontFamilyDropDownButton::fill() {
  // clear() and the first addItem() move the current index, so signals are held back during the
  // rebuild. The blocker inside showChosen() nests within this one: it restores the blocked state
  // it found, not an unblocked one.
  const QSignalBlocker quiet(this);
  clear();
  for (const FontFamily& f : families_) {
    const QString value = f.value.value_or(QString());
    addItem(f.label, value);
    QFont face = font();
    face.setFamily(value);
    // addItem() appends, so the entry just added is the last one.
    setItemData(count() - 1, face, Qt::FontRole);
  }
  showChosen();
}

void FontFamilyDropDownButton::showChosen() {
  const QSignalBlocker quiet(this);
  const auto& current = fontFamily_().value;
  int index = -1;
  // findData() gives -1 for a family that is not in the list, and index -1 leaves the box without
  // a selection instead of naming a wrong family.
  if (current) index = findData(*current);
  setCurrentIndex(index);
  QFont face = QComboBox::font();
  if (index >= 0) face.setFamily(*current);
  setFont(face);
}

// ---- FontColorDropDownButton

namespace {
QIcon swatch(QRgb colour) {
  // The pixmap has 40 x 40 device pixels at ratio 2, so painting uses 20 x 20 logical units. The
  // circle spans 0.5 to 19.5, which leaves room for the 0.8 wide outline: it reaches from 0.1 to
  // 19.9 and is not cut off.
  QPixmap pm(QSize(20, 20) * 2);
  pm.setDevicePixelRatio(2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 0.8));
  p.setBrush(QColor::fromRgba(colour));
  p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
  return QIcon(pm);
}
}  // namespace

FontColorDropDownButton::FontColorDropDownButton(Observable<QRgb>& color, QWidget* parent)
    : QComboBox(parent), color_(color) {
  setObjectName(QStringLiteral("fontColor"));
  setAccessibleName(QStringLiteral("颜色"));
  setFocusPolicy(Qt::StrongFocus);
  setIconSize(QSize(20, 20));
  // The colour is stored as a uint variant, and showChosen() searches with the same type; keep the
  // two alike, or the lookup may stop matching.
  for (const auto& c : TableColors::colors()) addItem(swatch(c.color), c.name, QVariant::fromValue<uint>(c.color));
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    color_.set(QRgb(itemData(index).toUInt()));
    showChosen();
  });
  color_.changed.connect(this, [this] { showChosen(); });
  showChosen();
}

void FontColorDropDownButton::showChosen() {
  const QSignalBlocker quiet(this);
  // A colour outside the table gives -1, so no entry is selected while the stored colour stays as
  // it is.
  setCurrentIndex(findData(QVariant::fromValue<uint>(color_())));
}

// ---- FontSizeTextField

FontSizeTextField::FontSizeTextField(Observable<double>& fontSize, QWidget* parent)
    : QWidget(parent), fontSize_(fontSize) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  edit_ = new QLineEdit(truncatedText(fontSize_()));
  edit_->setObjectName(QStringLiteral("fontSize"));
  edit_->setAccessibleName(QStringLiteral("字号"));
  edit_->setAlignment(Qt::AlignCenter);
  edit_->setMaxLength(3);  // up to 999 pixels, larger than any panel
  edit_->setFixedWidth(52);
  style::followTheme(edit_, [e = edit_] { e->setStyleSheet(panel::fieldStyle()); });
  // The validator filters with digitsOnly(), so neither a minus sign nor a decimal point can be
  // entered and a typed size is a whole number from 0 to 999.
  edit_->setValidator(new panel::FilterValidator(&digitsOnly, edit_));
  l->addWidget(edit_);
  setFocusProxy(edit_);
  // textEdited reports typing but not setText(), so the refresh below does not trigger another
  // write.
  connect(edit_, &QLineEdit::textEdited, this, [this] { write(); });
  connect(edit_, &QLineEdit::returnPressed, edit_, [this] { edit_->clearFocus(); });
  connect(edit_, &QLineEdit::editingFinished, this, [this] { write(); });
  fontSize_.changed.connect(this, [this] {
    // Rewriting the text on every change would disturb typing. When the user empties the field,
    // write() stores 0; the empty text already stands for 0, so the field stays empty instead of
    // jumping to "0".
    if (!showsTruncated(edit_->text(), fontSize_())) edit_->setText(truncatedText(fontSize_()));
  });
}

void FontSizeTextField::write() { fontSize_.set(parse(edit_->text()).value_or(0)); }

// ---- SegmentRow

SegmentRow::SegmentRow(const QList<Segment>& segments, QWidget* parent) : QWidget(parent) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  const QString edge = QStringLiteral("#b8b8b8");
  for (int i = 0; i < segments.size(); ++i) {
    auto* b = new QToolButton;
    b->setCheckable(true);
    b->setIcon(panel::icon(segments[i].glyph, 18));
    b->setIconSize(QSize(18, 18));
    Accessible::nameByToolTip(b, segments[i].tooltip);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setFixedSize(34, 30);
    // Only the ends are rounded, with a radius of half the 30 pixel height, and only the first
    // segment draws a left border, so neighbours share one line. Three segments get left and right
    // radii of 15/0, 0/0 and 0/15.
    const bool first = i == 0, last = i == segments.size() - 1;
    style::followTheme(b, [b, edge, first, last] {
      // Each arg() call fills the lowest numbered places still open, so the calls must keep the
      // order of %1 to %6.
      b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; %2 border-top-left-radius: %3px;"
                                      " border-bottom-left-radius: %3px; border-top-right-radius: %4px;"
                                      " border-bottom-right-radius: %4px; background: white; }"
                                      "QToolButton:checked { background: %5; }"
                                      "QToolButton:focus { border: 1px solid %6; }")
                           .arg(edge, first ? QString() : QStringLiteral("border-left: none;"))
                           .arg(first ? 15 : 0)
                           .arg(last ? 15 : 0)
                           .arg(panel::primary().lighter(185).name(), panel::primary().name()));
    });
    // onClicked is looked up at click time, which lets subclasses assign it after this constructor
    // has run. Qt has already toggled the button by then, so the handler must call setSelected()
    // to bring the row back to the stored state.
    connect(b, &QToolButton::clicked, this, [this, i] {
      if (onClicked) onClicked(i);
    });
    buttons_.append(b);
    l->addWidget(b);
  }
  l->addStretch();
}

void SegmentRow::setSelected(const QList<bool>& on) {
  // Segments beyond the end of the list are switched off. setChecked() does not emit clicked, so
  // this cannot call onClicked.
  for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setChecked(i < on.size() && on[i]);
}

// ---- FontWeightAndStyleSegmentedButton

FontWeightAndStyleSegmentedButton::FontWeightAndStyleSegmentedButton(std::shared_ptr<TextBlock> block, QWidget* parent)
    : SegmentRow({{editor_icons::bold, QStringLiteral("加粗")}, {editor_icons::italic, QStringLiteral("斜体")}},
                 parent),
      block_(std::move(block)) {
  onClicked = [this](int i) {
    // Both states are read before either is written, because the first write can already run
    // showSelection(). With weight 700 and normal style, clicking segment 1 writes 700 and italic.
    // Any weight other than 700 counts as not bold, so a weight of 500 becomes 400 even when only
    // italic is clicked.
    bool bold = block_->fontWeight() == 700;
    bool italic = block_->fontStyle() == FontStyle::italic;
    (i == 0 ? bold : italic) = !(i == 0 ? bold : italic);
    block_->fontWeight.set(bold ? 700 : 400);
    block_->fontStyle.set(italic ? FontStyle::italic : FontStyle::normal);
    showSelection();
  };
  block_->fontWeight.changed.connect(this, [this] { showSelection(); });
  block_->fontStyle.changed.connect(this, [this] { showSelection(); });
  showSelection();
}

void FontWeightAndStyleSegmentedButton::showSelection() {
  setSelected({block_->fontWeight() == 700, block_->fontStyle() == FontStyle::italic});
}

// ---- FontTextDecorationWeight

namespace {
// The order of both tables must match the segments passed to the SegmentRow constructors below,
// since the clicked index selects the entry.
const TextDecoration kDecorations[] = {TextDecoration::underline, TextDecoration::overline, TextDecoration::lineThrough};
const TextAlign kAligns[] = {TextAlign::left, TextAlign::center, TextAlign::right, TextAlign::justify};
}  // namespace

FontTextDecorationWeight::FontTextDecorationWeight(Observable<TextDecoration>& decoration, QWidget* parent)
    : SegmentRow({{editor_icons::underline, QStringLiteral("下划线")},
                  {editor_icons::overline, QStringLiteral("上划线")},
                  {editor_icons::strikethrough, QStringLiteral("删除线")}},
                 parent),
      decoration_(decoration) {
  onClicked = [this](int i) {
    // With underline stored, clicking segment 0 writes none, while clicking segment 2 replaces it
    // with lineThrough.
    decoration_.set(decoration_() == kDecorations[i] ? TextDecoration::none : kDecorations[i]);
    showSelection();
  };
  decoration_.changed.connect(this, [this] { showSelection(); });
  showSelection();
}

void FontTextDecorationWeight::showSelection() {
  QList<bool> on;
  // The value none matches no entry, so every segment is switched off.
  for (TextDecoration d : kDecorations) on << (decoration_() == d);
  setSelected(on);
}

// ---- TextAlignWeight

TextAlignWeight::TextAlignWeight(Observable<TextAlign>& align, QWidget* parent)
    : SegmentRow({{editor_icons::alignLeft, QStringLiteral("左对齐")},
                  {editor_icons::alignCenter, QStringLiteral("居中")},
                  {editor_icons::alignRight, QStringLiteral("右对齐")},
                  {editor_icons::alignJustify, QStringLiteral("两端对齐")}},
                 parent),
      align_(align) {
  onClicked = [this](int i) {
    align_.set(align_() == kAligns[i] ? TextAlign::left : kAligns[i]);
    // Clicking left while it is already chosen stores left again, yet Qt has just unchecked the
    // button. This direct call checks it again without relying on a change signal.
    showSelection();
  };
  align_.changed.connect(this, [this] { showSelection(); });
  showSelection();
}

void TextAlignWeight::showSelection() {
  QList<bool> on;
  for (TextAlign a : kAligns) on << (align_() == a);
  setSelected(on);
}

// ---- TextFont

TextFont::TextFont(std::shared_ptr<TextBlock> block, std::shared_ptr<Template> templ, QWidget* parent)
    : QWidget(parent), block_(std::move(block)), template_(std::move(templ)) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(10);
  // The closure lives in the child field, so it holds weak pointers and does not extend the life
  // of the block or the template. It returns an empty string once either is gone.
  std::weak_ptr<TextBlock> weakBlock = block_;
  std::weak_ptr<Template> weakTemplate = template_;
  keyValue_ = new KeyValueTextField(block_->keyValueForm, block_->formKey, false, [weakBlock, weakTemplate] {
    auto b = weakBlock.lock();
    auto t = weakTemplate.lock();
    return b && t ? b->validatorForm(t->blocks.items(), false) : QString();
  });
  l->addWidget(keyValue_);
  l->addWidget(panel::divider());

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(10);
  auto* familyLabel = new QLabel(QStringLiteral("字库："));
  auto* family = new FontFamilyDropDownButton(block_->fontFamily, offeredFonts());
  familyLabel->setBuddy(family);
  grid->addWidget(familyLabel, 0, 0);
  grid->addWidget(family, 0, 1);
  auto* sizeLabel = new QLabel(QStringLiteral("大小："));
  auto* sizeRow = new QHBoxLayout;
  sizeRow->setSpacing(6);
  auto* fontSize = new FontSizeTextField(block_->fontSize);
  // The buddy is the inner line edit, the widget that really takes the input, not the wrapper
  // around it.
  sizeLabel->setBuddy(fontSize->edit());
  sizeRow->addWidget(fontSize);
  sizeRow->addWidget(new FontColorDropDownButton(block_->color), 1);
  grid->addWidget(sizeLabel, 1, 0);
  grid->addLayout(sizeRow, 1, 1);
  grid->setColumnStretch(1, 1);
  l->addLayout(grid);

  auto* styleRow = new QHBoxLayout;
  styleRow->setSpacing(8);
  // This control edits two observables and shares ownership of the block; its neighbours bind to a
  // single observable by reference.
  styleRow->addWidget(new FontWeightAndStyleSegmentedButton(block_));
  styleRow->addWidget(new FontTextDecorationWeight(block_->textDecoration));
  styleRow->addStretch();
  l->addLayout(styleRow);
  l->addWidget(new TextAlignWeight(block_->textAlign));
}
