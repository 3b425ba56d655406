// "剪裁" on the template editor's background opens the real image editor; its done hands the edited
// picture back, the template takes it and the editor's page goes. The shell's global back is installed
// before the editor, as in the program.
#include <QDate>
#include <QToolButton>

#include "image_editor_routes.h"
#include "left_panel.h"
#include "panel_fixture.h"
#include "picture_tiles.h"
#include "pictavo/page/editor_bars.h"
#include "pictavo/page/pictavo.h"
#include "tab_navigator.h"
#include "values/asset_files.h"
#include "worker_spin.h"

namespace {

const QString kBackground = QStringLiteral("assets/images/template/背景/3.jpg");

class LaunchRoundTrip : public PanelFixture {
 protected:
  // Virtual time and Qt's events; the editor's capture workers answer in real time.
  bool spin(const std::function<bool()>& done) { return runWithWorkersUntil(*vs, done); }
  static pictavo::Pictavo* editorIn(QWidget* page) {
    for (QWidget* w : page->findChildren<QWidget*>())
      if (auto* e = dynamic_cast<pictavo::Pictavo*>(w)) return e;
    return nullptr;
  }
};

}  // namespace

TEST_F(LaunchRoundTrip, CropOnABackgroundEditsItInTheRealEditor) {
  registerImageEditorPages(Registry::instance().find<AppPages>());
  ASSERT_TRUE(ImageEditing::available());
  auto t = bareTemplate();
  t->backgroundImage.set(kBackground);
  auto* left = new Left(t);
  auto* nav = show(new TabNavigator(0));
  nav->push(RouteSpec{"/template", [] { return new QWidget; }, {}});
  nav->push(RouteSpec{"/template/edit", [left] { return left; }, {}});
  left->tab(1)->click();
  hover(left->background()->tile(), true);
  QToolButton* crop = left->background()->tile()->action("剪裁");
  ASSERT_NE(crop, nullptr);
  crop->click();

  ASSERT_EQ(nav->routeNames(), QStringList({"/template", "/template/edit", "/template/edit/image"}));
  QPointer<pictavo::Pictavo> editor = editorIn(nav->top());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(spin([&] { return editor->imageDecoded(); }));
  const QImage asset = QImage::fromData(AssetFiles::assetBytes(kBackground));
  EXPECT_EQ(editor->picture().size(), asset.size());  // the asset came as its bytes

  pictavo::TextLayerData text;
  text.text = QStringLiteral("欢迎");
  editor->addLayer(pictavo::Layer::text(text));
  // Escape reaches the editor, not the shell's back: the close warning opens, the page stays.
  QTest::keyClick(editor, Qt::Key_Escape);
  ASSERT_TRUE(spin([&] { return editor->closeWarningDialog() != nullptr; }));
  EXPECT_EQ(nav->depth(), 3);
  // With the warning showing, the shell's back closes the warning and keeps the edit.
  QTest::keyClick(editor->closeWarningDialog(), Qt::Key_Escape);
  ASSERT_TRUE(spin([&] { return !editor->closeWarningOpen(); }));
  EXPECT_EQ(editor->stateManager().historyPosition, 1);

  editor->appBar()->doneButton()->click();
  ASSERT_TRUE(spin([&] { return nav->depth() == 2; }));
  EXPECT_TRUE(spin([&] { return !editor; }));  // the page and its editor are gone after the callback
  ASSERT_TRUE(t->backgroundImage());
  const QString path = *t->backgroundImage();
  const QDate d = QDate::currentDate();
  EXPECT_TRUE(path.startsWith(QDir(imageFolder()).filePath(QStringLiteral("%1/%2-%3").arg(d.year()).arg(d.month()).arg(d.day()))))
      << path.toStdString();
  const QImage saved(path);
  EXPECT_EQ(saved.size(), asset.size());
  EXPECT_NE(saved.pixel(saved.width() / 2, saved.height() / 2), asset.pixel(asset.width() / 2, asset.height() / 2));
  EXPECT_EQ(nav->top(), left);
}
