/*
 * Opens the material, avatar and background choosers on a bare template and clicks their cells,
 * then checks what reached the template and whether the dialog closed. In each grid cell 0 is the
 * upload tile and the pictures start at index 1, which the tests rely on when they pick by index.
 * Uploads take their file from the fixture's `picked`, so it has to be set before the tile is
 * clicked. Because a dialog may be gone after closing, tests that go on after a pick hold it in a
 * QPointer.
 */
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

#include "accessibility_check.h"
#include "asset_choosers.h"
#include "field_rules.h"
#include "panel_fixture.h"
#include "values/asset_files.h"
#include "values/tables.h"

namespace {

class AssetChoosers : public PanelFixture {
 protected:
  template <typename D>
  D* open(const TemplatePtr& t) {
    // The window is the dialog's parent and owns it. open returns at once, unlike exec, so the
    // test can go on to click inside the dialog.
    auto* d = new D(t, window.get());
    d->open();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
    return d;
  }
  // The cells of `root` in grid order: the upload tile, then the pictures.
  static QList<QAbstractButton*> cells(QWidget* root) {
    QList<QAbstractButton*> out;
    // findChildren walks the children in the order they were added, so the result matches the grid
    // only as long as the cells are created in grid order.
    for (QWidget* w : root->findChildren<QWidget*>())
      if (dynamic_cast<UploadTile*>(w) || dynamic_cast<AssetCell*>(w)) out << static_cast<QAbstractButton*>(w);
    return out;
  }
  // Deleted and merely hidden both count as closed. The QPointer turns null on deletion, which
  // keeps the condition valid while it is polled for up to 1000 ms.
  bool closes(QPointer<QDialog> d) {
    return runUntil([&] { return !d || !d->isVisible(); }, 1000);
  }
  static QSize pictureSize(const QString& asset) { return AssetFiles::load(asset).size(); }
};

TEST_F(AssetChoosers, EachOffersTheUploadTileThenEveryPicture) {
  auto t = bareTemplate();
  auto* material = open<ImageChooseDialog>(t);
  EXPECT_EQ(material->windowTitle(), "选择素材");
  const auto tabs = ImageAssets::templateTabs();
  // The count is asserted first because the loop indexes the asset tables with the same six
  // positions.
  ASSERT_EQ(material->tabs()->count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(material->tabs()->tabText(i), ImageAssets::tabs()[i].name);
    const QList<QAbstractButton*> grid = cells(material->page(i));
    // One cell more than the tab's pictures, for the upload tile.
    ASSERT_EQ(grid.size(), ImageAssets::tabs()[i].count + 1) << i;
    EXPECT_NE(dynamic_cast<UploadTile*>(grid[0]), nullptr);
    EXPECT_EQ(static_cast<AssetCell*>(grid[1])->path(), tabs[i].second.first());
  }
  EXPECT_EQ(material->closeButton()->toolTip(), "关闭");
  EXPECT_TRUE(a11y::namelessControls(material).isEmpty()) << a11y::report(material);
  material->close();

  auto* avatars = open<AvatarChooseDialog>(t);
  EXPECT_EQ(avatars->windowTitle(), "选择头像");
  QList<QAbstractButton*> grid = cells(avatars);
  // The upload tile and seven avatars, so index 7 is the last picture.
  ASSERT_EQ(grid.size(), 8);
  EXPECT_EQ(static_cast<AssetCell*>(grid[1])->path(), "assets/images/avatar/1.png");
  EXPECT_EQ(static_cast<AssetCell*>(grid[7])->path(), "assets/images/avatar/7.png");
  avatars->close();

  auto* backgrounds = open<BackgroundChooseDialog>(t);
  grid = cells(backgrounds);
  ASSERT_EQ(grid.size(), 9);
  for (int i = 1; i < grid.size(); ++i) {
    auto* cell = static_cast<AssetCell*>(grid[i]);
    // The tile takes index 0, so cell i shows background i - 1.
    EXPECT_EQ(cell->path(), ImageAssets::templateBackgrounds()[i - 1]);
    const QSize s = pictureSize(cell->path());
    EXPECT_EQ(cell->caption(), QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()));
  }
  // A picture that cannot be loaded has no size to show, so its caption stays empty.
  EXPECT_EQ(AssetCell(AssetCell::Kind::background, "assets/images/template/背景/none.jpg", "x").caption(), "");
  EXPECT_TRUE(a11y::namelessControls(backgrounds).isEmpty()) << a11y::report(backgrounds);
}

TEST_F(AssetChoosers, PicksAddBlocksOrSetTheBackgroundAndClose) {
  auto t = bareTemplate();
  t->blocks.append(std::make_shared<TextBlock>());
  // An already selected block shows that a pick moves the selection to the new block instead of
  // adding to it.
  t->blocks.at(0)->selected.set(true);

  QPointer<QDialog> material = open<ImageChooseDialog>(t);
  auto* cell = static_cast<AssetCell*>(cells(static_cast<ImageChooseDialog*>(material.data())->page(1))[1]);
  // The path is copied before the click, as the cell may be deleted together with its dialog.
  const QString asset = cell->path();
  cell->click();
  EXPECT_TRUE(closes(material));
  ASSERT_EQ(t->blocks.size(), 2);
  auto image = std::dynamic_pointer_cast<ImageBlock>(t->blocks.at(1));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->src(), asset);
  EXPECT_EQ(QPointF(image->x(), image->y()), QPointF(0, 0));
  // The new size follows from the picture's own size and the 800 x 480 template.
  EXPECT_EQ(image->size(), *FieldRules::newPictureSize(pictureSize(asset), {800, 480}));
  EXPECT_TRUE(image->lockRatio());
  EXPECT_TRUE(image->selected());
  EXPECT_FALSE(t->blocks.at(0)->selected());

  QPointer<QDialog> avatars = open<AvatarChooseDialog>(t);
  cells(avatars)[1]->click();
  EXPECT_TRUE(closes(avatars));
  ASSERT_EQ(t->blocks.size(), 3);
  auto avatar = std::dynamic_pointer_cast<AvatarBlock>(t->blocks.at(2));
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->keyValueForm.type, BlockType::avatar);
  // A picked avatar starts without a name: the key is empty and the value holds the picture's
  // path.
  EXPECT_EQ(avatar->keyValueForm.key->value(), "");
  EXPECT_EQ(avatar->keyValueForm.value->value(), "assets/images/avatar/1.png");
  EXPECT_EQ(QPointF(avatar->x(), avatar->y()), QPointF(100, 100));
  EXPECT_EQ(avatar->size(), *FieldRules::newPictureSize(pictureSize("assets/images/avatar/1.png"), {800, 480}));
  EXPECT_TRUE(avatar->selected());
  EXPECT_FALSE(image->selected());

  // An opaque blue is set first, to show below that picking a background image leaves the colour
  // in place.
  t->backgroundColor.set(0xFF0000FF);
  QPointer<QDialog> backgrounds = open<BackgroundChooseDialog>(t);
  cells(backgrounds)[1]->click();
  EXPECT_TRUE(closes(backgrounds));
  EXPECT_EQ(t->backgroundImage(), std::optional<QString>(ImageAssets::templateBackgrounds()[0]));
  EXPECT_EQ(t->backgroundColor(), std::optional<QRgb>(0xFF0000FF));
}

TEST_F(AssetChoosers, UploadsCopyIntoTheImageFolder) {
  auto t = bareTemplate();
  QPointer<QDialog> chooser = open<ImageChooseDialog>(t);
  // Cancelled: nothing happens, the chooser stays.
  picked = std::nullopt;
  cells(chooser)[0]->click();
  // Gives a close that was wrongly started time to happen before the chooser is checked.
  advance(10);
  EXPECT_TRUE(chooser && chooser->isVisible());
  EXPECT_TRUE(t->blocks.isEmpty());

  // The 2000 x 1000 picture arrives as a 200 x 100 block: a tenth of each side, with the 2:1 ratio
  // kept.
  picked = writePicture("wide.jpg", {2000, 1000}, "JPG");
  cells(chooser)[0]->click();
  EXPECT_TRUE(closes(chooser));
  ASSERT_EQ(t->blocks.size(), 1);
  auto image = std::dynamic_pointer_cast<ImageBlock>(t->blocks.at(0));
  EXPECT_EQ(image->size(), QSizeF(200, 100));
  // The block refers to the copy in the image folder, not to the file that was picked, and the
  // copy keeps its file name.
  EXPECT_TRUE(image->src().startsWith(imageFolder()));
  EXPECT_TRUE(image->src().endsWith("/wide.jpg"));
  EXPECT_TRUE(QFile::exists(image->src()));

  // The background's upload: the copy's path; its size is not checked.
  chooser = open<BackgroundChooseDialog>(t);
  picked = writePicture("tall.png", {30, 900});
  cells(chooser)[0]->click();
  EXPECT_TRUE(closes(chooser));
  ASSERT_TRUE(t->backgroundImage());
  EXPECT_TRUE(t->backgroundImage()->endsWith("/tall.png"));
  EXPECT_TRUE(t->backgroundImage()->startsWith(imageFolder()));

  // No image folder: the notice, and the chooser stays.
  ImageUtil::hooks().imageFolder = [] { return std::optional<QString>(); };
  chooser = open<AvatarChooseDialog>(t);
  cells(chooser)[0]->click();
  advance(10);
  EXPECT_TRUE(chooser && chooser->isVisible());
  ASSERT_FALSE(notices->notices().isEmpty());
  EXPECT_EQ(notices->notices().last().message, "文件夹不存在");
  // Still only the block from the first upload: the background added none, and the failed avatar
  // upload left nothing behind.
  EXPECT_EQ(t->blocks.size(), 1);
}

// A showing notice bar closes before the chooser, whether by the close button or a pick.
TEST_F(AssetChoosers, ClosingOrderWithANoticeBarShowing) {
  useNoticeBar();
  auto t = bareTemplate();
  QPointer<AvatarChooseDialog> chooser = open<AvatarChooseDialog>(t);
  QFile broken(dir.filePath("broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The name says PNG but the content is text, so the file exists and can be read, yet does not
  // decode.
  broken.write("not a picture");
  broken.close();
  picked = broken.fileName();
  cells(chooser)[0]->click();
  ASSERT_TRUE(bar->isShowing());
  EXPECT_EQ(bar->text(), "图片读取失败");
  EXPECT_TRUE(t->blocks.isEmpty());

  // The first press only takes the bar away; the chooser needs a second one. The bar goes at once,
  // while the chooser is checked after a short wait in case it closes late.
  chooser->closeButton()->click();
  EXPECT_FALSE(bar->isShowing());
  advance(10);
  ASSERT_TRUE(chooser && chooser->isVisible());
  chooser->closeButton()->click();
  EXPECT_TRUE(closes(chooser.data()));

  // A successful pick while the bar shows: the block is added, the bar goes, the chooser stays.
  chooser = open<AvatarChooseDialog>(t);
  // `picked` still names the broken file, so this click brings the bar back.
  cells(chooser)[0]->click();
  ASSERT_TRUE(bar->isShowing());
  cells(chooser)[2]->click();
  // The pick counts even though it closed only the bar. One block in all, since neither failed
  // upload added any.
  EXPECT_EQ(t->blocks.size(), 1);
  EXPECT_FALSE(bar->isShowing());
  advance(10);
  EXPECT_TRUE(chooser && chooser->isVisible());
  // Escape goes the same way.
  QTest::keyClick(chooser, Qt::Key_Escape);
  // With the bar already gone, a single Escape is enough to close the chooser.
  EXPECT_TRUE(closes(chooser.data()));
}

}  // namespace
