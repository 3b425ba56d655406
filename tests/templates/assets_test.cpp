/*
 * Checks the pictures and SVG files built into the Qt resources: that they decode or parse, that
 * each tab folder holds the expected number, and how asset paths turn into resource paths. Paths
 * are written without the ":/" prefix and go through AssetFiles; the prefix is added by hand only
 * where QDir lists a folder. One application object, made before the first case, serves the whole
 * suite.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QDir>
#include <QSvgRenderer>

#include "enums/device_type.h"
#include "values/asset_files.h"
#include "values/tables.h"

namespace {

// Lists through ":/" but returns paths without it, the form given to AssetFiles::load. A folder
// that does not exist yields an empty list and no error, so a misspelt tab shows up in the count
// test and not in the decoding test.
QStringList tabPictures(const QString& tab) {
  QStringList out;
  const QString folder = "assets/images/template/" + tab;
  for (const QString& f : QDir(":/" + folder).entryList(QDir::Files, QDir::Name)) out << folder + "/" + f;
  return out;
}

// The order matters: the expected counts further down are matched to these names by index.
const QStringList kTabs = {"形状笔刷", "便签贴纸", "装饰元素", "箭头线条", "图片容器", "手写文字"};

class AssetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both must
    // outlive this function.
    static int argc = 1;
    static char name[] = "assets_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
};

TEST_F(AssetsTest, EveryListedPictureDecodes) {
  QStringList all;
  for (int i = 1; i <= 7; ++i) all << QString("assets/images/avatar/%1.png").arg(i);
  for (const char* f : {"1.jpg", "2.bmp", "3.jpg", "4.png", "5.png", "6.jpg", "7.jpg", "8.jpg"})
    all << QString("assets/images/template/背景/") + f;
  for (const QString& tab : kTabs) all += tabPictures(tab);
  all << "assets/images/template/640x400.png" << "assets/images/error_image.png";
  for (DeviceType t : DeviceType::values()) all << t.image();
  for (const QString& path : all) {
    const QImage img = AssetFiles::load(path);
    EXPECT_FALSE(img.isNull()) << path.toStdString();
  }
  EXPECT_EQ(AssetFiles::load("assets/images/template/背景/2.bmp").size(), QSize(800, 480));
  EXPECT_EQ(AssetFiles::load("assets/images/template/640x400.png").size(), QSize(640, 400));
}

TEST_F(AssetsTest, TabsHaveTheirCountsAndNamedPictures) {
  const QList<int> counts = {22, 52, 42, 22, 17, 18};
  for (int i = 0; i < kTabs.size(); ++i) EXPECT_EQ(tabPictures(kTabs[i]).size(), counts[i]) << kTabs[i].toStdString();
  EXPECT_TRUE(tabPictures("形状笔刷").contains("assets/images/template/形状笔刷/黑圆.png"));
  EXPECT_TRUE(tabPictures("便签贴纸").contains("assets/images/template/便签贴纸/image_20240927141853.png"));
  EXPECT_TRUE(tabPictures("便签贴纸").contains("assets/images/template/便签贴纸/image_20240927141845.png"));
}

TEST_F(AssetsTest, TheAssetListsNameDeliveredPictures) {
  QStringList all = ImageAssets::templateAvatars() + ImageAssets::templateBackgrounds();
  const auto tabs = ImageAssets::templateTabs(QDir(":/"));
  // Stops on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(tabs.size(), ImageAssets::tabs().size());
  for (int i = 0; i < tabs.size(); ++i) {
    EXPECT_EQ(tabs[i].second.size(), ImageAssets::tabs()[i].count) << tabs[i].first.toStdString();
    all += tabs[i].second;
  }
  for (const QString& path : all) EXPECT_FALSE(AssetFiles::load(path).isNull()) << path.toStdString();
}

TEST_F(AssetsTest, EmptyStatePicturesAreValidSvg) {
  for (const char* name : {"empty_template", "empty_template_grey", "empty_folder", "empty_device", "empty_info",
                           "empty_info_grey"}) {
    QSvgRenderer svg(AssetFiles::resolve(QStringLiteral("assets/svg/%1.svg").arg(name)));
    EXPECT_TRUE(svg.isValid()) << name;
  }
}

TEST_F(AssetsTest, OnlyAssetPathsResolveIntoResources) {
  // A path under assets/ gets ":/" put in front, while an absolute path comes back unchanged. For
  // an absolute path assetBytes returns empty bytes.
  EXPECT_EQ(AssetFiles::resolve("assets/images/avatar/1.png"), ":/assets/images/avatar/1.png");
  EXPECT_EQ(AssetFiles::resolve("/tmp/x.png"), "/tmp/x.png");
  EXPECT_TRUE(AssetFiles::load("assets/../../etc/passwd").isNull());
  EXPECT_TRUE(AssetFiles::load("assets/images/none.png").isNull());
  EXPECT_FALSE(AssetFiles::assetBytes("assets/images/avatar/1.png").isEmpty());
  EXPECT_TRUE(AssetFiles::assetBytes("/etc/hostname").isEmpty());
}

}  // namespace
