/*
 * Builds the editing controls of the block panels and binds them to observables. User input
 * arrives through Qt signals, is turned into a value by the FieldRules functions and is set on the
 * observable. Its changed signal leads back to the numeric controls, which rewrite their text or
 * slider only where it stands for another value, and that keeps the loop from disturbing an edit.
 * The number, size and rotation fields hold just a reference to their observable, so it must
 * outlive them.
 */
#include "field_controls.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "widgets/accessible.h"
#include "entities/template.h"
#include "field_rules.h"
#include "panel_kit.h"
#include "widgets/style.h"

using namespace FieldRules;

namespace {

constexpr int kCoordinateLength = 7;  // "-999999": far beyond any panel, and always finite
constexpr int kSideLength = 5;
// Three digits fit 360 but also let 999 through, so RotationTextField still checks the upper bound
// itself.
constexpr int kDegreeLength = 3;

// The validator is a child of the edit and is deleted with it.
void filterWith(QLineEdit* edit, QString (*filter)(const QString&)) {
  edit->setValidator(new panel::FilterValidator(filter, edit));
}

}  // namespace

// ---- KeyValueTextField

KeyValueTextField::KeyValueTextField(KeyValueForm form, FormKey formKey, bool hideContent,
                                     std::function<QString()> validator, QWidget* parent)
    : QWidget(parent), form_(std::move(form)), validator_(std::move(validator)) {
  style::followTheme(this, [this] { setStyleSheet(panel::fieldStyle()); });
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);

  auto* keyLabel = new QLabel(QStringLiteral("名称："));
  key_ = new QLineEdit(form_.key->value());
  key_->setObjectName(QStringLiteral("keyField"));
  key_->setPlaceholderText(QStringLiteral("请输入名称"));
  key_->setAccessibleName(QStringLiteral("名称"));
  keyLabel->setBuddy(key_);
  error_ = new QLabel;
  error_->setObjectName(QStringLiteral("keyError"));
  error_->setStyleSheet(QStringLiteral("color: #b3261e;"));
  error_->setWordWrap(true);
  error_->hide();
  grid->addWidget(keyLabel, 0, 0, Qt::AlignVCenter);
  grid->addWidget(key_, 0, 1);
  grid->addWidget(error_, 1, 1);
  connect(key_, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.key->set(text);
    // A shown message goes with the next edit; the next save checks again.
    error_->hide();
    // errorText() reads the label's text, so hiding the label alone would still report the old
    // message.
    error_->clear();
  });

  // With hideContent set, value_ stays null and valueEdit() returns null; fitValueHeight()
  // dereferences it and may run only from inside this branch.
  if (!hideContent) {
    auto* valueLabel = new QLabel(QStringLiteral("内容："));
    value_ = new QPlainTextEdit;
    value_->setObjectName(QStringLiteral("valueField"));
    value_->setPlaceholderText(QStringLiteral("请输入内容"));
    value_->setAccessibleName(QStringLiteral("内容"));
    value_->setTabChangesFocus(true);
    value_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Filled before textChanged is connected, so showing the initial content does not write it
    // back to the form.
    value_->setPlainText(form_.value->value());
    valueLabel->setBuddy(value_);
    grid->addWidget(valueLabel, 2, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(value_, 2, 1);
    connect(value_, &QPlainTextEdit::textChanged, this, [this] {
      form_.value->set(value_->toPlainText());
      fitValueHeight();
    });
    // The initial text was set before the connection existed, so the first height has to be
    // computed here.
    fitValueHeight();
  }
  grid->setColumnStretch(1, 1);
  // Mounted last, once error_ exists, because the callback runs validate(). As the last declared
  // member, mount_ is also destroyed before validator_, which validate() calls.
  mount_ = std::make_unique<panel::FormMount>(formKey, [this] { validate(); });
}

// Defined here because the header only forward-declares FormMount, and unique_ptr needs the
// complete type to delete it.
KeyValueTextField::~KeyValueTextField() = default;

QString KeyValueTextField::errorText() const { return error_->text(); }

// Without a validator the message is empty, which hides the label just as a passed check does.
void KeyValueTextField::validate() {
  const QString message = validator_ ? validator_() : QString();
  error_->setText(message);
  error_->setVisible(!message.isEmpty());
}

// Three lines at least; grows with the text to ten, then scrolls.
void KeyValueTextField::fitValueHeight() {
  // With a line spacing of 16 pixels, one line of text counts as 3 and gives 3 * 16 + 14 = 62;
  // twelve lines count as 10 and give 174.
  const int lines = std::clamp(value_->document()->lineCount(), 3, 10);
  const int line = value_->fontMetrics().lineSpacing();
  value_->setFixedHeight(lines * line + 14);
}

// ---- NumberTextField

NumberTextField::NumberTextField(Observable<double>& value, const QString& label, QWidget* parent)
    : QWidget(parent), value_(value) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  field_ = new panel::PrefixedField(label);
  l->addWidget(field_);
  setFocusProxy(field_);
  QLineEdit* e = field_->edit();
  e->setMaxLength(kCoordinateLength);
  filterWith(e, &leadingSignedDigits);
  e->setText(truncatedText(value_()));
  // textEdited fires for user input only, so the setText calls below never write a truncated value
  // back through this connection.
  connect(e, &QLineEdit::textEdited, this, [this] { write(); });
  connect(e, &QLineEdit::returnPressed, e, [e] { e->clearFocus(); });
  // Stores the final text, then shows what the observable holds, so a field left with no number in
  // it ends up showing its value again.
  connect(e, &QLineEdit::editingFinished, this, [this, e] {
    write();
    e->setText(truncatedText(value_()));
  });
  // This also runs for the field's own writes. setText moves the cursor to the end, so text that
  // already stands for the value is left alone.
  value_.changed.connect(this, [this, e] {
    if (!showsTruncated(e->text(), value_())) e->setText(truncatedText(value_()));
  });
}

QLineEdit* NumberTextField::edit() const { return field_->edit(); }

// Text that holds no number, such as an emptied field, is stored as 0.
void NumberTextField::write() { value_.set(parse(field_->edit()->text()).value_or(0)); }

// ---- SizeTextField

SizeTextField::SizeTextField(Observable<QSizeF>& size, bool lock, std::optional<double> ratio, QWidget* parent)
    : QWidget(parent), size_(size), lock_(lock), ratio_(ratio) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(8);
  width_ = new panel::PrefixedField(QStringLiteral("宽: "));
  height_ = new panel::PrefixedField(QStringLiteral("高: "));
  width_->edit()->setAccessibleName(QStringLiteral("宽"));
  height_->edit()->setAccessibleName(QStringLiteral("高"));
  l->addWidget(width_, 1);
  l->addWidget(height_, 1);
  for (panel::PrefixedField* f : {width_, height_}) {
    QLineEdit* e = f->edit();
    e->setMaxLength(kSideLength);
    filterWith(e, &digitsOnly);
    connect(e, &QLineEdit::returnPressed, e, [e] { e->clearFocus(); });
    // Ending the edit of either side rewrites both fields, so one left empty gets its number back.
    connect(e, &QLineEdit::editingFinished, this, [this] { showSize(true); });
  }
  // Size, lock and ratio are read at each keystroke, so a setRule() call counts from the next one.
  // With the lock on and a ratio of 2, typing 200 as the width makes the height 100, and the
  // changed signal below updates the height field.
  connect(width_->edit(), &QLineEdit::textEdited, this,
          [this](const QString& t) { size_.set(widthTyped(size_(), t, lock_, ratio_)); });
  connect(height_->edit(), &QLineEdit::textEdited, this,
          [this](const QString& t) { size_.set(heightTyped(size_(), t, lock_, ratio_)); });
  size_.changed.connect(this, [this] { showSize(false); });
  showSize(true);
}

// Only stores the rule; the current size and both texts stay as they are until the next input.
void SizeTextField::setRule(bool lock, std::optional<double> ratio) {
  lock_ = lock;
  ratio_ = ratio;
}

QLineEdit* SizeTextField::widthEdit() const { return width_->edit(); }
QLineEdit* SizeTextField::heightEdit() const { return height_->edit(); }

// A field is rewritten only where its text stands for another side, so typing goes on undisturbed;
// a field being emptied stays empty until it loses the focus.
void SizeTextField::showSize(bool force) {
  const QSizeF s = size_();
  const std::pair<QLineEdit*, double> sides[] = {{width_->edit(), s.width()}, {height_->edit(), s.height()}};
  for (auto [e, side] : sides) {
    if (force) {
      e->setText(truncatedText(side));
      continue;
    }
    // Applies just to the field being typed in; an empty field without the focus goes on to the
    // comparison and can be filled.
    if (e->hasFocus() && !parse(e->text())) continue;
    if (!showsTruncated(e->text(), side)) e->setText(truncatedText(side));
  }
}

// ---- RotationTextField

RotationTextField::RotationTextField(Observable<double>& rotation, QWidget* parent)
    : QWidget(parent), rotation_(rotation) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  edit_ = new QLineEdit(QString::number(roundedDegrees(rotation_())));
  edit_->setObjectName(QStringLiteral("rotationField"));
  edit_->setAccessibleName(QStringLiteral("旋转角度"));
  edit_->setAlignment(Qt::AlignCenter);
  edit_->setMaxLength(kDegreeLength);
  edit_->setFixedWidth(46);
  style::followTheme(edit_, [e = edit_] { e->setStyleSheet(panel::fieldStyle()); });
  filterWith(edit_, &digitsOnly);
  l->addWidget(edit_);
  setFocusProxy(edit_);
  // An emptied field means 0. Typing 3, 6, 1 sets 3 and then 36 degrees; 361 is over the limit, so
  // the rotation stays and the text returns to 36. That setText does not emit textEdited, so the
  // handler is not entered again.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const auto d = parse(text);
    if (!d) {
      rotation_.set(0);
    } else if (*d <= 360) {
      rotation_.set(radiansOf(*d));
    } else {
      edit_->setText(QString::number(roundedDegrees(rotation_())));
    }
  });
  // Covers turns made elsewhere, such as with the slider; text that already shows these degrees
  // keeps its cursor.
  rotation_.changed.connect(this, [this] {
    if (!showsDegrees(edit_->text(), rotation_())) edit_->setText(QString::number(roundedDegrees(rotation_())));
  });
}

// ---- RotateHorizontallyAndVertically

namespace {

// Returns a button without a parent; adding it to a layout gives it one. The tooltip must be
// unique among the buttons, since button() searches by it and the caption "居中" occurs twice.
QToolButton* alignButton(const QString& caption, const QString& tooltip, char16_t glyph) {
  auto* b = new QToolButton;
  b->setText(caption);
  Accessible::nameByToolTip(b, tooltip);
  b->setIcon(panel::icon(glyph, 20));
  b->setIconSize(QSize(16, 16));  // 80 % of the normal size, like the caption
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setAutoRaise(true);
  // A click takes the focus too, so a field being edited finishes its edit before the button acts.
  b->setFocusPolicy(Qt::StrongFocus);
  QFont f = b->font();
  f.setPointSizeF(f.pointSizeF() * 0.8);
  b->setFont(f);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

}  // namespace

// Shares ownership of block and template because the button and slider handlers use them long
// after construction.
RotateHorizontallyAndVertically::RotateHorizontallyAndVertically(std::shared_ptr<AbstractBlock> block,
                                                                 std::shared_ptr<Template> templ, QWidget* parent)
    : QWidget(parent), block_(std::move(block)), template_(std::move(templ)) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame;
  frame->setObjectName(QStringLiteral("alignFrame"));
  frame->setStyleSheet(QStringLiteral("#alignFrame { border: 1px solid #d6d6d6; border-radius: 6px; }"));
  outer->addWidget(frame);
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(4);

  struct Alignment {
    int row;
    QString caption, tooltip;
    char16_t glyph;
    std::function<void(AbstractBlock&, const Template&)> apply;
  };
  // Order within a row sets the column. On a template 800 wide, a block 200 wide is centred at x =
  // 400 - 100 = 300 and right-aligned at 600; one 1000 wide is right-aligned at -200. The formulas
  // use size() and leave the rotation out.
  const Alignment alignments[] = {
      {0, "左对齐", "水平方向左对齐", editor_icons::hAlignLeft, [](AbstractBlock& b, const Template&) { b.x.set(0); }},
      {0, "居中", "水平方向居中", editor_icons::hAlignCenter,
       [](AbstractBlock& b, const Template& t) { b.x.set(t.width / 2.0 - b.size().width() / 2); }},
      {0, "右对齐", "水平方向右对齐", editor_icons::hAlignRight,
       [](AbstractBlock& b, const Template& t) { b.x.set(t.width - b.size().width()); }},
      {1, "顶对齐", "垂直方向顶对齐", editor_icons::vAlignTop, [](AbstractBlock& b, const Template&) { b.y.set(0); }},
      {1, "居中", "垂直方向居中", editor_icons::vAlignCenter,
       [](AbstractBlock& b, const Template& t) { b.y.set(t.height / 2.0 - b.size().height() / 2); }},
      {1, "底对齐", "垂直方向底对齐", editor_icons::vAlignBottom,
       [](AbstractBlock& b, const Template& t) { b.y.set(t.height - b.size().height()); }},
  };
  grid->addWidget(new QLabel(QStringLiteral("水平：")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("垂直：")), 1, 0);
  // Column 0 of both rows holds the label, so the buttons start at 1.
  int column[2] = {1, 1};
  for (const Alignment& s : alignments) {
    QToolButton* b = alignButton(s.caption, s.tooltip, s.glyph);
    grid->addWidget(b, s.row, column[s.row]++);
    // Copies the function, as the table is local to the constructor; sizes are read at the click,
    // not now.
    connect(b, &QToolButton::clicked, this, [this, apply = s.apply] { apply(*block_, *template_); });
  }

  auto* rotateRow = new QWidget;
  auto* rl = new QHBoxLayout(rotateRow);
  rl->setContentsMargins(0, 0, 0, 0);
  rl->setSpacing(4);
  auto* rotateLabel = new QLabel(QStringLiteral("旋转："));
  slider_ = new QSlider(Qt::Horizontal);
  slider_->setObjectName(QStringLiteral("rotationSlider"));
  slider_->setAccessibleName(QStringLiteral("旋转"));
  slider_->setRange(0, 360);
  slider_->setSingleStep(10);
  slider_->setPageStep(10);
  slider_->setTickInterval(10);
  slider_->setFocusPolicy(Qt::StrongFocus);
  rotateLabel->setBuddy(slider_);
  field_ = new RotationTextField(block_->rotation);
  rl->addWidget(rotateLabel);
  rl->addWidget(slider_, 1);
  rl->addWidget(field_);
  grid->addWidget(rotateRow, 2, 0, 1, 4);

  // The slider moves in 36 steps of 10 degrees; while dragged, a label shows its degrees.
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    // Rounds to the nearest ten: 44 becomes 40, and 45 becomes 50 because lround rounds halves
    // away from zero.
    const int snapped = int(std::lround(v / 10.0)) * 10;
    if (snapped != v) {
      // Without the blocker, setValue would emit valueChanged and run this handler a second time
      // inside itself.
      const QSignalBlocker quiet(slider_);
      slider_->setValue(snapped);
    }
    block_->rotation.set(radiansOf(snapped));
    if (slider_->isSliderDown()) {
      QStyleOptionSlider opt;
      // The option is filled by hand because QSlider::initStyleOption is protected. The style then
      // gives the handle's rectangle, and the label is placed 24 pixels above its centre.
      opt.initFrom(slider_);
      opt.minimum = slider_->minimum();
      opt.maximum = slider_->maximum();
      opt.sliderPosition = snapped;
      const QRect handle = slider_->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider_);
      QToolTip::showText(slider_->mapToGlobal(handle.center() - QPoint(0, 24)), QString::number(snapped), slider_);
    }
  });
  connect(slider_, &QSlider::sliderReleased, this, [] { QToolTip::hideText(); });
  block_->rotation.changed.connect(this, [this] { showRotation(); });
  showRotation();
}

// Searches all descendants and returns null when no tooltip matches exactly.
QToolButton* RotateHorizontallyAndVertically::button(const QString& tooltip) const {
  for (QToolButton* b : findChildren<QToolButton*>())
    if (b->toolTip() == tooltip) return b;
  return nullptr;
}

// Moved only when it stands for another turn: a slider dragged to 360 stays at its end instead of
// jumping back to 0, the same rotation.
void RotateHorizontallyAndVertically::showRotation() {
  const int degrees = roundedDegrees(block_->rotation());
  // At 360 the slider compares as 0, so a rotation of 0 degrees leaves it at its right end.
  if (slider_->value() % 360 == degrees % 360) return;
  // Signals stay blocked so that the exact angle survives: for 37 degrees typed in the field, the
  // valueChanged handler would otherwise snap to 40 and write that into the block.
  const QSignalBlocker quiet(slider_);
  slider_->setValue(degrees);
}
