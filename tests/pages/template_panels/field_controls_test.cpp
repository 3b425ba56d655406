#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QToolButton>
#include <numbers>

#include "field_controls.h"
#include "panel_fixture.h"
#include "style_panels.h"

namespace {

const double kPi = std::numbers::pi;

class FieldControls : public PanelFixture {};

double degreesOf(double radians) { return radians * 180 / kPi; }

// Typing a negative coordinate goes through the lone minus sign untouched.
TEST_F(FieldControls, CoordinateFieldTakesMinusSignsAndFiltersPastes) {
  auto block = std::make_shared<TextBlock>();
  auto* field = show(new NumberTextField(block->x, "X: "), block);
  QLineEdit* e = field->edit();
  EXPECT_EQ(e->text(), "100");

  retype(e, "-");
  EXPECT_EQ(e->text(), "-");
  EXPECT_EQ(block->x(), 0);
  typeText(e, "25");
  EXPECT_EQ(e->text(), "-25");
  EXPECT_EQ(block->x(), -25);

  paste(e, "12a3");
  EXPECT_EQ(e->text(), "12");
  EXPECT_EQ(block->x(), 12);

  // The canvas moves the block: the field follows, truncated.
  block->x.set(100.7);
  EXPECT_EQ(e->text(), "100");
  block->x.set(-3.9);
  EXPECT_EQ(e->text(), "-3");

  // A lone minus left behind reads 0 once the edit is over.
  retype(e, "-");
  focusAway();
  EXPECT_EQ(block->x(), 0);
  EXPECT_EQ(e->text(), "0");
}

TEST_F(FieldControls, RotationFieldAndSlider) {
  auto t = bareTemplate();
  auto block = std::make_shared<TextBlock>();
  t->blocks.append(block);
  auto* control = show(new RotateHorizontallyAndVertically(block, t));
  QLineEdit* e = control->rotationField()->edit();
  QSlider* slider = control->slider();

  retype(e, "40");
  EXPECT_NEAR(degreesOf(block->rotation()), 40, 1e-9);
  typeText(e, "0");  // "400" is past a turn: 40 stays, and so does its text
  EXPECT_NEAR(degreesOf(block->rotation()), 40, 1e-9);
  EXPECT_EQ(e->text(), "40");
  EXPECT_EQ(slider->value(), 40);

  paste(e, "1a2");
  EXPECT_EQ(e->text(), "12");
  EXPECT_NEAR(degreesOf(block->rotation()), 12, 1e-9);

  retype(e, "");
  EXPECT_EQ(block->rotation(), 0);
  EXPECT_EQ(e->text(), "");

  // Any stored turn shows inside one turn, in the field and on the slider.
  const std::pair<double, int> shown[] = {{-kPi / 2, 270}, {44.6 * kPi / 180, 45}, {-5 * kPi, 180}, {5 * kPi / 2, 90}};
  for (auto [radians, degrees] : shown) {
    block->rotation.set(radians);
    EXPECT_EQ(e->text(), QString::number(degrees)) << radians;
    EXPECT_EQ(slider->value(), degrees) << radians;
  }

  // The slider moves in steps of ten degrees, by keyboard or drag.
  block->rotation.set(0);
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_NEAR(degreesOf(block->rotation()), 10, 1e-9);
  EXPECT_EQ(e->text(), "10");
  slider->setValue(47);  // where a drag lets go
  EXPECT_EQ(slider->value(), 50);
  EXPECT_NEAR(degreesOf(block->rotation()), 50, 1e-9);
  // Its far end is a whole turn: the handle stays there and the keyboard can come back from it.
  slider->setValue(360);
  EXPECT_EQ(slider->value(), 360);
  EXPECT_NEAR(degreesOf(block->rotation()), 360, 1e-9);
  EXPECT_EQ(e->text(), "0");
  QTest::keyClick(slider, Qt::Key_Left);
  EXPECT_EQ(slider->value(), 350);
  EXPECT_NEAR(degreesOf(block->rotation()), 350, 1e-9);
  block->rotation.set(0);  // set elsewhere: the handle goes to the start
  EXPECT_EQ(slider->value(), 0);
}

// The buttons place the unrotated box on the 800 x 480 template.
TEST_F(FieldControls, AlignmentButtons) {
  auto t = bareTemplate();
  auto block = std::make_shared<QrCodeBlock>();
  block->size.set(QSizeF(100, 40));
  block->rotation.set(kPi / 2);
  t->blocks.append(block);
  auto* control = show(new RotateHorizontallyAndVertically(block, t));
  struct Case {
    QString tooltip;
    bool horizontal;
    double at;
  } cases[] = {
      {"水平方向左对齐", true, 0},   {"水平方向居中", true, 350},   {"水平方向右对齐", true, 700},
      {"垂直方向顶对齐", false, 0}, {"垂直方向居中", false, 220}, {"垂直方向底对齐", false, 440},
  };
  for (const Case& c : cases) {
    block->x.set(33);
    block->y.set(44);
    QToolButton* b = control->button(c.tooltip);
    ASSERT_NE(b, nullptr) << c.tooltip.toStdString();
    EXPECT_EQ(b->accessibleName(), c.tooltip);
    b->click();
    EXPECT_EQ(c.horizontal ? block->x() : block->y(), c.at) << c.tooltip.toStdString();
    EXPECT_EQ(c.horizontal ? block->y() : block->x(), c.horizontal ? 44 : 33) << c.tooltip.toStdString();
  }
}

// With the ratio lock the other side follows; a text block is never locked.
TEST_F(FieldControls, SizeFieldsFollowTheLockAndTheBlocksRatio) {
  auto t = bareTemplate();
  auto image = std::make_shared<ImageBlock>("assets/images/avatar/1.png", QSizeF(200, 100));
  auto text = std::make_shared<TextBlock>();
  t->blocks.append(image);
  t->blocks.append(text);

  auto* imagePanel = show(new ImageStyleWidget(image, t));
  SizeTextField* size = imagePanel->sizeField();
  retype(size->widthEdit(), "300");
  EXPECT_EQ(image->size(), QSizeF(300, 150));
  EXPECT_EQ(size->heightEdit()->text(), "150");
  retype(size->heightEdit(), "50");
  EXPECT_EQ(image->size(), QSizeF(100, 50));
  EXPECT_EQ(size->widthEdit()->text(), "100");
  // The canvas resizes: the next edit takes the new ratio.
  image->size.set(QSizeF(90, 30));
  retype(size->widthEdit(), "60");
  EXPECT_EQ(image->size(), QSizeF(60, 20));
  // Unlocked, the other side stays.
  image->lockRatio.set(false);
  retype(size->widthEdit(), "80");
  EXPECT_EQ(image->size(), QSizeF(80, 20));
  delete imagePanel;

  auto* textPanel = show(new TextStyleWidget(text, t));
  size = textPanel->sizeField();
  retype(size->widthEdit(), "");
  EXPECT_EQ(text->size(), QSizeF(100, 100));
  EXPECT_EQ(size->widthEdit()->text(), "");  // still being typed in
  EXPECT_EQ(size->heightEdit()->text(), "100");
  typeText(size->widthEdit(), "250");
  EXPECT_EQ(text->size(), QSizeF(250, 100));
  retype(size->heightEdit(), "0");  // a side is at least 1
  EXPECT_EQ(text->size(), QSizeF(250, 1));
  EXPECT_EQ(size->heightEdit()->text(), "1");
  retype(size->widthEdit(), "");
  focusAway();
  EXPECT_EQ(size->widthEdit()->text(), "100");
}

// The name is checked only when the save validates; a failing check selects the block.
TEST_F(FieldControls, KeyValueFormValidatesOnlyOnSave) {
  auto t = bareTemplate();
  auto first = std::make_shared<QrCodeBlock>();
  auto second = std::make_shared<QrCodeBlock>();
  first->keyValueForm.key->set("姓名");
  second->keyValueForm.key->set("姓名");
  t->blocks.append(first);
  t->blocks.append(second);
  auto* panel = show(new QrCodeStyleWidget(second, t));
  auto* form = child<KeyValueTextField>(panel);
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->valueEdit(), nullptr);

  typeText(form->valueEdit(), "https://example.org");
  EXPECT_EQ(second->keyValueForm.value->value(), "https://example.org");
  retype(form->keyEdit(), " ");
  EXPECT_EQ(second->keyValueForm.key->value(), " ");
  EXPECT_EQ(form->errorText(), "");  // typing alone never validates

  EXPECT_EQ(second->validatorForm(t->blocks.items(), true), "请输入名称");
  runUntil([&] { return !form->errorText().isEmpty(); }, 5000);
  EXPECT_EQ(form->errorText(), "请输入名称");
  EXPECT_TRUE(second->selected());

  retype(form->keyEdit(), "姓名");
  EXPECT_EQ(form->errorText(), "");
  EXPECT_EQ(second->validatorForm(t->blocks.items(), true), "名称重复,请重新输入");
  runUntil([&] { return !form->errorText().isEmpty(); }, 5000);
  EXPECT_EQ(form->errorText(), "名称重复,请重新输入");

  // A newer panel for the same block keeps its form mounted when the old one goes.
  auto* newer = show(new QrCodeStyleWidget(second, t));
  delete panel;
  auto* newerForm = child<KeyValueTextField>(newer);
  second->validatorForm(t->blocks.items(), true);
  runUntil([&] { return !newerForm->errorText().isEmpty(); }, 5000);
  EXPECT_EQ(newerForm->errorText(), "名称重复,请重新输入");
}

// A long content is edited whole: no line is dropped, however many there are.
TEST_F(FieldControls, ContentFieldKeepsEveryLine) {
  auto t = bareTemplate();
  auto block = std::make_shared<QrCodeBlock>();
  QStringList lines;
  for (int i = 0; i < 1200; ++i) lines << QStringLiteral("line %1").arg(i);
  block->keyValueForm.value->set(lines.join('\n'));
  t->blocks.append(block);
  auto* panel = show(new QrCodeStyleWidget(block, t));
  QPlainTextEdit* content = child<KeyValueTextField>(panel)->valueEdit();
  content->setFocus();
  content->moveCursor(QTextCursor::End);
  typeText(content, "!");
  const QStringList after = block->keyValueForm.value->value().split('\n');
  ASSERT_EQ(after.size(), 1200);
  EXPECT_EQ(after.first(), "line 0");
  EXPECT_EQ(after.last(), "line 1199!");
}

}  // namespace
