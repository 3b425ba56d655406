#include "utils/image_util.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qt_app.h"
#include "utils/notices.h"
#include "utils/recording_overlay.h"

namespace {

qint64 microsAt(int y, int m, int d, int hour = 12) {
  return QDateTime(QDate(y, m, d), QTime(hour, 0)).toMSecsSinceEpoch() * 1000 + 123;
}

// A temporary image folder, a scripted picker and clock, and recorded notices.
class ImageFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    saved_ = ImageUtil::hooks();
    notices_ = std::make_shared<RecordingNotices>();
    Notices::install(notices_);
    ImageUtil::hooks().imageFolder = [this]() -> std::optional<QString> { return folder_; };
    ImageUtil::hooks().pickImageFile = [this]() -> std::optional<QString> {
      ++picks_;
      return picked_;
    };
    ImageUtil::hooks().nowMicros = [this] { return now_; };
    QImage img(4, 3, QImage::Format_RGBA8888);
    img.fill(QColor(10, 20, 30));
    ASSERT_TRUE(img.save(source_.filePath("a.jpg"), "PNG"));  // a PNG under a .jpg name decodes by content
  }
  void TearDown() override {
    ImageUtil::hooks() = saved_;
    Notices::install(nullptr);
  }
  QStringList noticeTexts() const {
    QStringList out;
    for (const Notice& n : notices_->notices()) out << n.title + "/" + n.message;
    return out;
  }

  QTemporaryDir images_, source_;
  std::optional<QString> folder_ = images_.path();
  std::optional<QString> picked_ = source_.filePath("a.jpg");
  qint64 now_ = microsAt(2025, 3, 7);
  int picks_ = 0;
  std::shared_ptr<RecordingNotices> notices_;
  ImageUtil::Hooks saved_;
};

}  // namespace

TEST(ImageUtil, DatedFolderAndFreeNames) {
  EXPECT_EQ(ImageUtil::datedFolder("/data/Image", QDate(2025, 3, 7)), "/data/Image/2025/3-7");
  EXPECT_EQ(ImageUtil::datedFolder("/data/Image", QDate(2025, 12, 31)), "/data/Image/2025/12-31");
  QTemporaryDir dir;
  for (const char* name : {"photo.png", "photo(1).png", "photo", "a.b.c"}) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"photo.png", "photo(2).png"}, {"new.png", "new.png"}, {"photo", "photo(1)"}, {"a.b.c", "a.b(1).c"}};
  for (const Case& c : cases) EXPECT_EQ(ImageUtil::freeFileName(dir.path(), c.in), c.out) << c.in;
}

TEST_F(ImageFolderFixture, PickedPicturesGetFreeNamesInTheDaysFolder) {
  const QString day1 = images_.filePath("2025/3-7"), day2 = images_.filePath("2025/3-8");
  const auto first = ImageUtil::chooseImageToSaveLocal();
  const auto second = ImageUtil::chooseImageToSaveLocal();
  now_ = microsAt(2025, 3, 8, 0);
  const auto third = ImageUtil::chooseImageToSaveLocal();
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->path, QDir(day1).filePath("a.jpg"));
  EXPECT_EQ(second->path, QDir(day1).filePath("a(1).jpg"));
  EXPECT_EQ(third->path, QDir(day2).filePath("a.jpg"));
  EXPECT_EQ(first->image.size(), QSize(4, 3));
  EXPECT_EQ(first->image.format(), QImage::Format_RGBA8888);
  EXPECT_EQ(first->image.pixelColor(0, 0), QColor(10, 20, 30));
  EXPECT_TRUE(QFile::exists(second->path));
  EXPECT_TRUE(noticeTexts().isEmpty());
}

TEST_F(ImageFolderFixture, NothingWithoutFolderOnCancelOrUnreadablePicture) {
  folder_.reset();
  EXPECT_FALSE(ImageUtil::chooseImageToSaveLocal());
  EXPECT_FALSE(ImageUtil::saveImageToSaveLocal("png"));
  EXPECT_EQ(picks_, 0);
  EXPECT_EQ(noticeTexts(), (QStringList{"提示/文件夹不存在", "提示/文件夹不存在"}));
  notices_->clear();

  folder_ = images_.path();
  picked_.reset();
  EXPECT_FALSE(ImageUtil::chooseImageToSaveLocal());
  EXPECT_TRUE(noticeTexts().isEmpty());

  QFile broken(source_.filePath("broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\x89PNG\r\n\x1a\n not really a picture");
  broken.close();
  picked_ = broken.fileName();
  EXPECT_FALSE(ImageUtil::chooseImageToSaveLocal());
  EXPECT_EQ(noticeTexts(), QStringList{"提示/图片读取失败"});
  EXPECT_TRUE(QFile::exists(images_.filePath("2025/3-7/broken.png")));  // the copy stays
}

TEST_F(ImageFolderFixture, SavedBytesAreNamedByMicroseconds) {
  const QByteArray bytes = ImageUtil::uiImageToUint8List(QImage(2, 2, QImage::Format_RGBA8888));
  const auto first = ImageUtil::saveImageToSaveLocal(bytes);
  const auto second = ImageUtil::saveImageToSaveLocal(bytes);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, images_.filePath(QStringLiteral("2025/3-7/%1.png").arg(now_)));
  EXPECT_EQ(*second, images_.filePath(QStringLiteral("2025/3-7/%1(1).png").arg(now_)));
  QFile f(*first);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);
}

TEST(ImageUtil, DecodingFailuresThrow) {
  EXPECT_THROW(ImageUtil::uint8ListToImgImage("not a picture"), std::runtime_error);
  EXPECT_THROW(ImageUtil::uiImageToUint8List(QImage()), std::runtime_error);
}
