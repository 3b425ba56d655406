#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "accessibility_check.h"
#include "field_controls.h"
#include "panel_fixture.h"
#include "panel_kit.h"
#include "picture_tiles.h"
#include "style_panels.h"
#include "values/tables.h"
#include "widgets/image_preview.h"

namespace {

class StylePanels : public PanelFixture {};

TEST_F(StylePanels, TemplateNameIsCheckedOnlyWhenTheSaveValidates) {
  auto t = bareTemplate(296, 152);
  auto* panel = show(new TemplateStyleWidget(t));
  EXPECT_EQ(panel->nameEdit()->text(), "我的模板");
  EXPECT_EQ(panel->findChild<QLabel*>("templateWidth")->text(), "296");
  EXPECT_EQ(panel->findChild<QLabel*>("templateHeight")->text(), "152");

  retype(panel->nameEdit(), "会议");
  EXPECT_EQ(t->name(), "会议");
  retype(panel->nameEdit(), "");
  EXPECT_EQ(t->name(), "");
  advance(3000);
  EXPECT_EQ(panel->errorText(), "");

  EXPECT_EQ(t->validator(), std::optional<QString>("请输入模板名称"));
  runUntil([&] { return !panel->errorText().isEmpty(); }, 5000);
  EXPECT_EQ(panel->errorText(), "请输入模板名称");
}

// At most three categories; one that has no chip ("系统") is kept and counts.
TEST_F(StylePanels, CategoryLimit) {
  auto t = bareTemplate();
  t->categories.set({"系统", "简约"});
  auto* panel = show(new TemplateStyleWidget(t));
  EXPECT_EQ(panel->chip("系统"), nullptr);
  for (const QString& c : categories()) ASSERT_NE(panel->chip(c), nullptr) << c.toStdString();
  EXPECT_TRUE(panel->chip("简约")->isChecked());

  panel->chip("党风")->click();
  EXPECT_EQ(t->categories(), QStringList({"系统", "简约", "党风"}));
  for (const QString& c : categories()) {
    const bool chosen = c == "简约" || c == "党风";
    EXPECT_EQ(panel->chip(c)->isChecked(), chosen) << c.toStdString();
    EXPECT_EQ(panel->chip(c)->isEnabled(), chosen) << c.toStdString();
  }
  panel->chip("职场")->click();  // disabled: nothing happens
  EXPECT_EQ(t->categories().size(), 3);

  panel->chip("简约")->click();
  EXPECT_EQ(t->categories(), QStringList({"系统", "党风"}));
  EXPECT_TRUE(panel->chip("职场")->isEnabled());
  panel->chip("职场")->click();
  EXPECT_EQ(t->categories(), QStringList({"系统", "党风", "职场"}));
  EXPECT_FALSE(panel->chip("其他")->isEnabled());
  EXPECT_TRUE(a11y::namelessControls(panel).isEmpty()) << a11y::report(panel);
}

// Each kind's groups, in order, all expanded at first; the ratio switch only on image and avatar panels.
TEST_F(StylePanels, BlockPanelsPerKind) {
  standIn();  // an image editor is there: the tiles offer "剪裁"
  auto t = bareTemplate();
  auto text = std::make_shared<TextBlock>();
  auto image = std::make_shared<ImageBlock>("assets/images/avatar/1.png", QSizeF(120, 60));
  auto qr = std::make_shared<QrCodeBlock>();
  auto avatar = std::make_shared<AvatarBlock>(KeyValueForm("", BlockType::avatar, "assets/images/avatar/2.png"),
                                              QSizeF(80, 80));
  for (BlockPtr b : std::initializer_list<BlockPtr>{text, image, qr, avatar}) t->blocks.append(b);
  struct Case {
    BlockPtr block;
    QStringList groups;
    bool ratioSwitch;
    bool contentRow;
  } cases[] = {
      {text, {"位置尺寸：", "字体设置："}, false, true},
      {image, {"位置尺寸：", "图片："}, true, false},
      {qr, {"位置尺寸：", "二维码："}, false, true},
      {avatar, {"位置尺寸：", "图片：", "头像："}, true, false},
  };
  for (const Case& c : cases) {
    QWidget* w = show(buildStyle(c.block, t));
    auto* panel = dynamic_cast<BlockStylePanel*>(w);
    ASSERT_NE(panel, nullptr);
    const std::string kind = c.block->type().name().toStdString();
    for (const QString& g : c.groups) {
      ASSERT_NE(panel->group(g), nullptr) << kind << " " << g.toStdString();
      EXPECT_TRUE(panel->group(g)->expanded());
    }
    auto* lock = w->findChild<QWidget*>("lockRatio");
    EXPECT_EQ(lock != nullptr, c.ratioSwitch) << kind;
    auto* form = child<KeyValueTextField>(w);
    if (c.block->type() != BlockType::image) {
      ASSERT_NE(form, nullptr) << kind;
      EXPECT_EQ(form->valueEdit() != nullptr, c.contentRow) << kind;
    }
    EXPECT_TRUE(a11y::namelessControls(w).isEmpty()) << kind << "\n" << a11y::report(w);

    // Folding a group hides its content and nothing else.
    panel::CollapsibleGroup* position = panel->group("位置尺寸：");
    position->toggle()->click();
    EXPECT_FALSE(panel->sizeField()->isVisibleTo(w));
    position->toggle()->click();
    EXPECT_TRUE(panel->sizeField()->isVisibleTo(w));
    delete w;
  }

  // The switch shows and sets the lock.
  auto* panel = show(new ImageStyleWidget(image, t));
  auto* lock = static_cast<Switch*>(panel->findChild<QWidget*>("lockRatio"));
  EXPECT_TRUE(lock->isChecked());
  lock->click();
  EXPECT_FALSE(image->lockRatio());
  image->lockRatio.set(true);
  EXPECT_TRUE(lock->isChecked());
  EXPECT_EQ(lock->toolTip(), "固定比例开启后，宽高比例将保持不变");
}

// The block's picture tile: its actions show while the pointer is over it or the keyboard is in it.
TEST_F(StylePanels, PictureTileActions) {
  auto t = bareTemplate();
  auto image = std::make_shared<ImageBlock>("assets/images/avatar/3.png", QSizeF(100, 100));
  t->blocks.append(image);
  auto* plain = show(new BlockHoverImageWidget(image, t));
  EXPECT_EQ(plain->action("剪裁"), nullptr);  // no image editor registered
  ASSERT_NE(plain->action("预览"), nullptr);
  delete plain;

  standIn();
  auto* tile = show(new BlockHoverImageWidget(image, t));
  tile->setFixedSize(200, 140);
  EXPECT_FALSE(tile->coverShown());
  hover(tile, true);
  EXPECT_TRUE(tile->coverShown());
  ASSERT_NE(tile->action("剪裁"), nullptr);
  hover(tile, false);
  EXPECT_FALSE(tile->coverShown());
  tile->setFocus();
  EXPECT_TRUE(tile->coverShown());
  // The keyboard goes on into the actions, and the cover stays while it is there.
  QTest::keyClick(tile, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), tile->action("剪裁"));
  EXPECT_TRUE(tile->coverShown());
  focusAway();
  EXPECT_FALSE(tile->coverShown());

  // A window opened over the tile, or a page hiding it, takes the cover down with the pointer.
  QApplication::setActiveWindow(tile->window());
  hover(tile, true);
  ASSERT_TRUE(tile->coverShown());
  auto* over = new QWidget;
  over->show();
  QApplication::setActiveWindow(over);
  QApplication::processEvents();
  EXPECT_FALSE(tile->coverShown());
  delete over;
  QApplication::setActiveWindow(tile->window());
  hover(tile, true);
  tile->hide();
  tile->show();
  EXPECT_FALSE(tile->coverShown());

  hover(tile, true);
  tile->action("预览")->click();
  ASSERT_NE(currentImagePreview(), nullptr);
  hideImagePreview();
}

}  // namespace
