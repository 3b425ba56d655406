#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QToolButton>

#include "image_editor_launch.h"
#include "left_panel.h"
#include "panel_fixture.h"
#include "picture_tiles.h"
#include "style_panels.h"
#include "tab_navigator.h"
#include "values/asset_files.h"

namespace {

using Op = RecordingLoading::Op;
const QString kBackground = QStringLiteral("assets/images/template/背景/3.jpg");

class ImageEditLaunch : public PanelFixture {
 protected:
  // The template editor as a page of a tab: a first page, then the editor page holding `content`.
  TabNavigator* editorInTab(QWidget* content) {
    auto* nav = show(new TabNavigator(0));
    nav->push(RouteSpec{"/template", [] { return new QWidget; }, {}});
    nav->push(RouteSpec{"/template/edit", [content] { return content; }, {}});
    return nav;
  }
  // The template editor as a dialog over the window.
  QDialog* editorInDialog(QWidget* content) {
    auto* d = new QDialog(window.get());
    auto* l = new QVBoxLayout(d);
    l->addWidget(content);
    d->resize(900, 600);
    d->open();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
    return d;
  }
  void crop(HoverTile* tile) {
    hover(tile, true);
    QToolButton* b = tile->action("剪裁");
    ASSERT_NE(b, nullptr);
    b->click();
  }
  StandInEditor::Session& session() { return standIn().sessions.last(); }
  // The editor hands back its picture and waits for the template editor.
  void finish(const QByteArray& bytes) {
    ASSERT_TRUE(runVoid(session().callbacks.onImageEditingComplete(bytes)));
    advance(1);
  }
  QString today() const {
    const QDate d = QDate::currentDate();
    return QDir(imageFolder()).filePath(QStringLiteral("%1/%2-%3").arg(d.year()).arg(d.month()).arg(d.day()));
  }
  // What the loading overlay was asked, without the style.
  QList<Op> ops() const {
    QList<Op> out;
    for (const auto& c : loading->calls())
      if (c.op != Op::applyStyle) out << c.op;
    return out;
  }
};

// "剪裁" on a built-in background: the editor gets the asset's bytes, the edit comes back as a file.
TEST_F(ImageEditLaunch, RoundTripOnAnAssetBackgroundInATab) {
  standIn();
  auto t = bareTemplate();
  t->backgroundImage.set(kBackground);
  auto* left = new Left(t);
  TabNavigator* nav = editorInTab(left);
  left->tab(1)->click();
  crop(left->background()->tile());

  ASSERT_EQ(standIn().sessions.size(), 1);
  EXPECT_EQ(session().image.file, std::nullopt);
  ASSERT_TRUE(session().image.byteArray);
  EXPECT_EQ(*session().image.byteArray, AssetFiles::assetBytes(kBackground));
  EXPECT_FALSE(session().image.byteArray->isEmpty());
  ASSERT_EQ(nav->routeNames(), QStringList({"/template", "/template/edit", "/template/edit/image"}));
  EXPECT_NE(nav->top()->findChild<QWidget*>("standInEditor"), nullptr);

  // One record for every launch, with what the editor is told.
  const pictavo::PictavoConfigs& c = *session().configs;
  EXPECT_EQ(&c, &ImageEditing::templateEditorConfigs());
  EXPECT_EQ(c.imageGenerationConfigs.outputFormat, pictavo::OutputFormat::png);
  EXPECT_EQ(c.imageGenerationConfigs.maxOutputSize, QSize(2000, 2000));
  EXPECT_EQ(c.stateHistoryConfigs.stateHistoryLimit, 1000);
  EXPECT_EQ(c.i18n.applyingChanges, "正在应用更改");
  EXPECT_EQ(c.heroTag, "Pictavo-Hero");
  EXPECT_FALSE(c.stickerEditorConfigs);
  QStringList ratios;
  for (const auto& r : c.cropRotateEditorConfigs.aspectRatios) ratios << r.text;
  EXPECT_EQ(ratios, QStringList({"自由", "原始", "1*1", "4*3", "3*4", "16*9", "9*16"}));

  finish(png({300, 200}));
  ASSERT_TRUE(t->backgroundImage());
  const QString path = *t->backgroundImage();
  EXPECT_TRUE(path.startsWith(today() + "/")) << path.toStdString();
  EXPECT_TRUE(path.endsWith(".png"));
  EXPECT_EQ(QImage(path).size(), QSize(300, 200));
  EXPECT_EQ(ops(), QList<Op>({Op::show, Op::dismissBusy}));
  EXPECT_EQ(loading->calls().first(), (RecordingLoading::Call{Op::show, "正在保存图片"}));
  EXPECT_EQ(nav->routeNames(), QStringList({"/template", "/template/edit"}));
  EXPECT_EQ(nav->top(), left);
}

// In dialog form the editor opens over the whole window and closes back onto the dialog.
TEST_F(ImageEditLaunch, BlockPictureFromADialogEditor) {
  standIn();
  auto t = bareTemplate();
  const QString original = writePicture("photo.png", {100, 100});
  auto image = std::make_shared<ImageBlock>(original, QSizeF(100, 100));
  auto avatar = std::make_shared<AvatarBlock>(KeyValueForm("", BlockType::avatar, "assets/images/avatar/4.png"),
                                              QSizeF(80, 80));
  t->blocks.append(image);
  t->blocks.append(avatar);
  auto* panel = new ImageStyleWidget(image, t);
  QPointer<QDialog> editor = editorInDialog(panel);
  crop(child<BlockHoverImageWidget>(panel));
  EXPECT_EQ(session().image.file, std::optional<QString>(original));
  EXPECT_FALSE(session().image.byteArray);
  QPointer<QWidget> over = session().page->window();
  ASSERT_NE(over, editor.data());
  EXPECT_TRUE(over->isVisible());
  EXPECT_EQ(over->objectName(), "imageEditorDialog");

  finish(png({400, 300}));
  EXPECT_EQ(image->size(), QSizeF(200, 150));
  EXPECT_TRUE(image->src().startsWith(today() + "/"));
  EXPECT_TRUE(runUntil([&] { return !over; }, 1000));
  EXPECT_TRUE(editor && editor->isVisible());

  // An avatar's crop sets its value, sized by the same rule: 150 x 200 takes the quarter rule.
  auto* avatarPanel = new AvatarStyleWidget(avatar, t);
  editor->layout()->addWidget(avatarPanel);
  crop(child<BlockHoverImageWidget>(avatarPanel));
  EXPECT_EQ(session().image.byteArray, std::optional<QByteArray>(AssetFiles::assetBytes("assets/images/avatar/4.png")));
  finish(png({150, 200}));
  EXPECT_EQ(avatar->size().width(), 200);
  EXPECT_NEAR(avatar->size().height(), 266.67, 0.005);
  EXPECT_TRUE(avatar->keyValueForm.value->value().startsWith(today() + "/"));
  EXPECT_EQ(avatar->keyValueForm.key->value(), "");

  // Closed with the editor's own control: the block stays, nothing is called back.
  const QString before = image->src();
  crop(child<BlockHoverImageWidget>(panel));
  over = session().page->window();
  session().closePage();
  EXPECT_TRUE(runUntil([&] { return !over; }, 1000));
  EXPECT_EQ(image->src(), before);
  EXPECT_TRUE(editor && editor->isVisible());
}

// An edit that cannot be stored changes nothing and leaves nothing behind; its message stays.
TEST_F(ImageEditLaunch, FailedEditsChangeNothing) {
  standIn();
  auto t = bareTemplate();
  auto image = std::make_shared<ImageBlock>(QString("assets/images/avatar/5.png"), QSizeF(90, 90));
  t->blocks.append(image);
  t->backgroundImage.set(kBackground);
  auto* left = new Left(t);
  TabNavigator* nav = editorInTab(left);
  left->tab(1)->click();

  struct Case {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"no bytes", QByteArray()}, {"bytes that are no picture", QByteArray("not a png at all")}};
  for (const Case& c : cases) {
    loading->clear();
    crop(left->background()->tile());
    finish(c.bytes);
    EXPECT_EQ(t->backgroundImage(), std::optional<QString>(kBackground)) << c.what;
    EXPECT_TRUE(imageFiles().isEmpty()) << c.what << ": " << imageFiles().join(", ").toStdString();
    EXPECT_EQ(nav->routeNames().size(), 2) << c.what;
    ASSERT_TRUE(loading->current()) << c.what;
    EXPECT_EQ(*loading->current(), (RecordingLoading::Call{Op::error, "保存失败"})) << c.what;
    advance(1990);  // the whole display time, the closing dismiss notwithstanding
    EXPECT_TRUE(loading->current()) << c.what;
    advance(20);
    EXPECT_FALSE(loading->current()) << c.what;
  }

  // The block keeps its picture and size.
  auto* panel = show(new ImageStyleWidget(image, t));
  crop(child<BlockHoverImageWidget>(panel));
  finish(QByteArray("GIF89a broken"));
  EXPECT_EQ(image->src(), "assets/images/avatar/5.png");
  EXPECT_EQ(image->size(), QSizeF(90, 90));
  EXPECT_TRUE(imageFiles().isEmpty());

  // No image folder: its notice, no error message, nothing changed.
  ImageUtil::hooks().imageFolder = [] { return std::optional<QString>(); };
  loading->clear();
  crop(child<BlockHoverImageWidget>(panel));
  finish(png({50, 50}));
  EXPECT_EQ(image->src(), "assets/images/avatar/5.png");
  ASSERT_FALSE(notices->notices().isEmpty());
  EXPECT_EQ(notices->notices().last().message, "文件夹不存在");
  EXPECT_EQ(ops(), QList<Op>({Op::show, Op::dismissBusy}));
}

}  // namespace
