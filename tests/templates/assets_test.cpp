#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSvgRenderer>

#include "values/image_assets.h"

namespace {

class AssetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "assets_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
};

TEST_F(AssetsTest, EveryListedPictureDecodes) {
  QStringList all = ImageAssets::templateAvatars() + ImageAssets::templateBackgrounds();
  for (const auto& [tab, paths] : ImageAssets::templateTabs()) all += paths;
  all << "assets/images/template/640x400.png" << "assets/images/error_image.png";
  for (const QString& path : all) {
    const QImage img = ImageAssets::load(path);
    EXPECT_FALSE(img.isNull()) << path.toStdString();
  }
  EXPECT_EQ(ImageAssets::load("assets/images/template/背景/2.bmp").size(), QSize(800, 480));
  EXPECT_EQ(ImageAssets::load("assets/images/template/640x400.png").size(), QSize(640, 400));
}

TEST_F(AssetsTest, TabsHaveTheirCountsAndNamedPictures) {
  const QList<QPair<QString, int>> expected = {{"形状笔刷", 22}, {"便签贴纸", 52}, {"装饰元素", 42},
                                               {"箭头线条", 22}, {"图片容器", 17}, {"手写文字", 18}};
  const auto tabs = ImageAssets::templateTabs();
  ASSERT_EQ(tabs.size(), expected.size());
  for (int i = 0; i < tabs.size(); ++i) {
    EXPECT_EQ(tabs[i].first, expected[i].first);
    EXPECT_EQ(tabs[i].second.size(), expected[i].second) << tabs[i].first.toStdString();
    for (const QString& p : tabs[i].second)
      EXPECT_TRUE(p.startsWith("assets/images/template/" + tabs[i].first + "/")) << p.toStdString();
  }
  EXPECT_TRUE(tabs[0].second.contains("assets/images/template/形状笔刷/黑圆.png"));
  EXPECT_TRUE(tabs[1].second.contains("assets/images/template/便签贴纸/image_20240927141853.png"));
  EXPECT_TRUE(tabs[1].second.contains("assets/images/template/便签贴纸/image_20240927141845.png"));
}

TEST_F(AssetsTest, EmptyStatePicturesAreValidSvg) {
  for (const char* name : {"empty_template", "empty_template_grey", "empty_folder", "empty_device", "empty_info",
                           "empty_info_grey"}) {
    QSvgRenderer svg(ImageAssets::resolve(QStringLiteral("assets/svg/%1.svg").arg(name)));
    EXPECT_TRUE(svg.isValid()) << name;
  }
}

TEST_F(AssetsTest, OnlyAssetPathsResolveIntoResources) {
  EXPECT_EQ(ImageAssets::resolve("assets/images/avatar/1.png"), ":/assets/images/avatar/1.png");
  EXPECT_EQ(ImageAssets::resolve("/tmp/x.png"), "/tmp/x.png");
  EXPECT_TRUE(ImageAssets::load("assets/../../etc/passwd").isNull());
  EXPECT_TRUE(ImageAssets::load("assets/images/none.png").isNull());
  EXPECT_FALSE(ImageAssets::assetBytes("assets/images/avatar/1.png").isEmpty());
  EXPECT_TRUE(ImageAssets::assetBytes("/etc/hostname").isEmpty());
}

}  // namespace
