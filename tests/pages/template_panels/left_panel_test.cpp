/*
 * Exercises the editor's left panel against a bare template: adders on the first tab append blocks
 * or open a picture chooser, and the second tab edits the background colour and picture. The
 * checks read the template after clicks, and also change the template directly to see the panel
 * follow. Choosers and previews are looked up outside the panel, so each is closed before the next
 * one opens.
 */
#include <QDialog>
#include <QLabel>
#include <QToolButton>

#include "accessibility_check.h"
#include "left_panel.h"
#include "panel_fixture.h"
#include "picture_tiles.h"
#include "values/tables.h"
#include "widgets/image_preview.h"

namespace {

class LeftPanel : public PanelFixture {
 protected:
  // The chooser that opened, if any.
  QDialog* openChooser() {
    // A closed dialog can still be listed among the top-level widgets, so only a visible one
    // counts. The first match wins, which is why a test must close one chooser before opening
    // another.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
  }
};

TEST_F(LeftPanel, AddersPutEachNewBlockOnTopSelected) {
  auto t = bareTemplate();
  auto* left = show(new Left(t));
  EXPECT_EQ(left->currentTab(), 0);
  QToolButton* text = left->module()->adder("文本");
  // All three blocks land on the same spot, (100, 100), so their place in the list decides which
  // is on top; the last one, index 2, holds the selection.
  for (int i = 0; i < 3; ++i) text->click();
  ASSERT_EQ(t->blocks.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const BlockPtr& b = t->blocks.at(i);
    EXPECT_EQ(b->type(), BlockType::text);
    EXPECT_EQ(QPointF(b->x(), b->y()), QPointF(100, 100));
    EXPECT_EQ(b->size(), QSizeF(100, 40));
    EXPECT_EQ(b->selected(), i == 2) << i;
  }
  EXPECT_EQ(t->blocks.at(2)->keyValueForm.value->value(), "新建文本");

  left->module()->adder("二维码")->click();
  ASSERT_EQ(t->blocks.size(), 4);
  EXPECT_EQ(t->blocks.at(3)->type(), BlockType::qrCode);
  EXPECT_EQ(t->blocks.at(3)->size(), QSizeF(100, 100));
  EXPECT_TRUE(t->blocks.at(3)->selected());
  EXPECT_FALSE(t->blocks.at(2)->selected());

  left->module()->adder("素材")->click();
  // click() has returned while the chooser is still open, so the adder does not wait for it to
  // close and the test can inspect it here.
  QDialog* chooser = openChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->windowTitle(), "选择素材");
  chooser->close();
  left->module()->adder("头像")->click();
  ASSERT_NE(openChooser(), nullptr);
  EXPECT_EQ(openChooser()->windowTitle(), "选择头像");
  openChooser()->close();
  EXPECT_TRUE(a11y::namelessControls(left).isEmpty()) << a11y::report(left);
  // Qt gives keyboard focus only inside the active window, and the choosers may have taken
  // activation, so the panel's window is made active again before its tab stops are checked.
  left->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(left->window()));
  EXPECT_EQ(a11y::tabStopsThatAreNoControl(left, left->findChild<QToolButton*>()), QStringList{});
}

// A tap chooses a colour; a second tap on the chosen one leaves the background transparent.
TEST_F(LeftPanel, BackgroundColourToggles) {
  auto t = bareTemplate();  // a new template is white
  auto* left = show(new Left(t));
  left->tab(1)->click();
  EXPECT_EQ(left->currentTab(), 1);
  Background* bg = left->background();
  for (const auto& c : TableColors::colors()) {
    ASSERT_NE(bg->cell(c.color), nullptr);
    EXPECT_EQ(bg->cell(c.color)->accessibleName(), c.name);
  }
  EXPECT_TRUE(bg->cell(0xFFFFFFFF)->isChecked());

  // The taps build on each other: white is on at the start, so the first tap clears it; black is
  // chosen, orange replaces it, a second orange tap clears it and a third chooses it again.
  struct Tap {
    QRgb cell;
    std::optional<QRgb> after;
  } taps[] = {{0xFFFFFFFF, std::nullopt}, {0xFF000000, 0xFF000000}, {0xFFFFA500, 0xFFFFA500},
              {0xFFFFA500, std::nullopt}, {0xFFFFA500, 0xFFFFA500}};
  for (const Tap& tap : taps) {
    bg->cell(tap.cell)->click();
    EXPECT_EQ(t->backgroundColor(), tap.after);
    // An empty optional equals no colour, so after a clearing tap every cell must be unchecked.
    for (const auto& c : TableColors::colors()) EXPECT_EQ(bg->cell(c.color)->isChecked(), tap.after == c.color);
  }
  // A change made elsewhere shows too.
  t->backgroundColor.set(0xFF00FF00);
  EXPECT_TRUE(bg->cell(0xFF00FF00)->isChecked());
  EXPECT_TRUE(a11y::namelessControls(left).isEmpty()) << a11y::report(left);
}

TEST_F(LeftPanel, PictureAreaSwitchesBetweenTheButtonAndTheTile) {
  auto t = bareTemplate();
  // The colour is stored first so that the deletion further down can show that it removes the
  // picture alone.
  t->backgroundColor.set(0xFFFF0000);
  auto* left = show(new Left(t));
  // isVisible() is true only while the ancestors are shown as well, so the background tab has to
  // be open before the button and the tile are compared.
  left->tab(1)->click();
  Background* bg = left->background();
  EXPECT_TRUE(bg->chooseButton()->isVisible());
  EXPECT_FALSE(bg->tile()->isVisible());
  bg->chooseButton()->click();
  ASSERT_NE(openChooser(), nullptr);
  EXPECT_EQ(openChooser()->windowTitle(), "选择背景图片");
  openChooser()->close();

  t->backgroundImage.set(QString("assets/images/template/背景/2.bmp"));
  EXPECT_FALSE(bg->chooseButton()->isVisible());
  EXPECT_TRUE(bg->tile()->isVisible());
  hover(bg->tile(), true);
  EXPECT_EQ(bg->tile()->action("剪裁"), nullptr);  // no image editor registered
  EXPECT_TRUE(a11y::namelessControls(left).isEmpty()) << a11y::report(left);  // the cover's buttons too

  // The preview loads an asset path from the assets.
  bg->tile()->action("预览")->click();
  ASSERT_NE(currentImagePreview(), nullptr);
  EXPECT_EQ(currentImagePreview()->findChild<QLabel*>(), nullptr);  // no "加载失败"
  // Closed here so that the preview found later can only be the one for the unreadable picture.
  hideImagePreview();

  bg->tile()->action("删除")->click();
  EXPECT_EQ(t->backgroundImage(), std::nullopt);
  EXPECT_EQ(t->backgroundColor(), std::optional<QRgb>(0xFFFF0000));
  EXPECT_TRUE(bg->chooseButton()->isVisible());

  // A picture that cannot be read previews as a failure.
  t->backgroundImage.set(dir.filePath("gone.png"));
  hover(bg->tile(), true);
  bg->tile()->action("预览")->click();
  ASSERT_NE(currentImagePreview(), nullptr);
  EXPECT_NE(currentImagePreview()->findChild<QLabel*>(), nullptr);
  hideImagePreview();
}

}  // namespace
