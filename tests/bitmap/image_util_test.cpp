/*
 * Tests how pictures enter and leave the image folder, and how large a picture may be decoded. The
 * fixture replaces the folder, the file picker and the clock through ImageUtil's global hooks and
 * records the notices, so no dialog opens and the dates are fixed. The last test builds its own
 * oversized PNG and sends it through both the library and the card_bin tool.
 */
#include "utils/image_util.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "card_bin_run.h"
#include "qt_app.h"
#include "utils/notices.h"
#include "utils/recording_overlay.h"

namespace {

// Local time, like the dated folders the tests expect. The extra 123 microseconds make the value
// differ from a whole millisecond, so a clock cut to milliseconds would change the file names.
qint64 microsAt(int y, int m, int d, int hour = 12) {
  return QDateTime(QDate(y, m, d), QTime(hour, 0)).toMSecsSinceEpoch() * 1000 + 123;
}

// A temporary image folder, a scripted picker and clock, and recorded notices.
class ImageFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    // The hooks are shared by the whole process and the replacements below capture this, so
    // TearDown must put the old ones back before the fixture is destroyed.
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

  // Must stay above folder_ and picked_, whose initial values are paths inside these two folders;
  // members are initialised in order of declaration.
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
  // Month and day carry no leading zero.
  EXPECT_EQ(ImageUtil::datedFolder("/data/Image", QDate(2025, 3, 7)), "/data/Image/2025/3-7");
  EXPECT_EQ(ImageUtil::datedFolder("/data/Image", QDate(2025, 12, 31)), "/data/Image/2025/12-31");
  QTemporaryDir dir;
  for (const char* name : {"photo.png", "photo(1).png", "photo", "a.b.c"}) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  struct Case {
    const char* in;
    // The number goes before the last dot, so "a.b.c" becomes "a.b(1).c", or at the end when there
    // is no dot. "photo(1).png" is taken too, hence the 2.
    const char* out;
  } cases[] = {{"photo.png", "photo(2).png"}, {"new.png", "new.png"}, {"photo", "photo(1)"}, {"a.b.c", "a.b(1).c"}};
  for (const Case& c : cases) EXPECT_EQ(ImageUtil::freeFileName(dir.path(), c.in), c.out) << c.in;
}

TEST_F(ImageFolderFixture, PickedPicturesGetFreeNamesInTheDaysFolder) {
  const QString day1 = images_.filePath("2025/3-7"), day2 = images_.filePath("2025/3-8");
  const auto first = ImageUtil::chooseImageToSaveLocal();
  const auto second = ImageUtil::chooseImageToSaveLocal();
  // Midnight local time is already the next day, and the name is free again in the new folder.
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
  // The missing folder is noticed before the picker opens, so the operator never chooses a file in
  // vain.
  EXPECT_EQ(picks_, 0);
  EXPECT_EQ(noticeTexts(), (QStringList{"提示/文件夹不存在", "提示/文件夹不存在"}));
  notices_->clear();

  folder_ = images_.path();
  // A cancelled dialog is no error and must stay silent.
  picked_.reset();
  EXPECT_FALSE(ImageUtil::chooseImageToSaveLocal());
  EXPECT_TRUE(noticeTexts().isEmpty());

  QFile broken(source_.filePath("broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // A correct PNG signature with nothing usable behind it: the file is recognised by its start and
  // fails only while decoding, after the copy was made.
  broken.write("\x89PNG\r\n\x1a\n not really a picture");
  broken.close();
  picked_ = broken.fileName();
  EXPECT_FALSE(ImageUtil::chooseImageToSaveLocal());
  EXPECT_EQ(noticeTexts(), QStringList{"提示/图片读取失败"});
  EXPECT_TRUE(QFile::exists(images_.filePath("2025/3-7/broken.png")));  // the copy stays
}

// What the open dialog lets the operator pick besides files: a pipe would hang the copy (a device
// such as /dev/zero would fill the disk), a folder cannot be copied. Refused before anything is copied.
TEST_F(ImageFolderFixture, APickThatIsNoRegularFileIsRefusedUncopied) {
  const QString fifo = source_.filePath("pipe.png");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(source_.filePath("folder.png")));
  for (const QString& path : {fifo, source_.filePath("folder.png")}) {
    SCOPED_TRACE(path.toStdString());
    notices_->clear();
    picked_ = path;
    EXPECT_FALSE(ImageUtil::chooseImageToSaveLocal());
    EXPECT_EQ(noticeTexts(), QStringList{"提示/图片读取失败"});
  }
  // Holds both when the day's folder was not created and when it was created but left empty.
  EXPECT_TRUE(QDir(images_.filePath("2025/3-7")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(ImageFolderFixture, SavedBytesAreNamedByMicroseconds) {
  const QByteArray bytes = ImageUtil::uiImageToUint8List(QImage(2, 2, QImage::Format_RGBA8888));
  const auto first = ImageUtil::saveImageToSaveLocal(bytes);
  // The clock stands still between the two saves, so both want the same name and the second gets
  // (1) instead of overwriting the first.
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
  // A null image has no pixels to encode and must throw, not return empty bytes.
  EXPECT_THROW(ImageUtil::uiImageToUint8List(QImage()), std::runtime_error);
}

namespace {

// The checksum PNG requires, taken bit by bit from the low end. 0u - (crc & 1u) is all ones when
// the low bit is set and zero otherwise, so the constant is applied without a branch.
quint32 crc32Of(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc ^= quint8(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its numbers with the highest byte first: 30000 = 0x7530 becomes 00 00 75 30.
QByteArray be32(quint32 v) {
  const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  return QByteArray(bytes, 4);
}

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
  // The length counts the data alone, while the checksum covers type and data.
  return be32(quint32(data.size())) + type + data + be32(crc32Of(type + data));
}

// A valid PNG header claiming an 8-bit RGBA picture of width x height, with a few rows of data.
QByteArray pngClaiming(quint32 width, quint32 height) {
  const QByteArray ihdr = be32(width) + be32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
  // qCompress puts a four-byte length before the zlib stream, and mid(4) drops it. Each row is one
  // filter byte plus four bytes per pixel: 120001 bytes at width 30000, so four rows stay far
  // below the claimed size.
  const QByteArray rows = qCompress(QByteArray(4 * (1 + 4 * qsizetype(width)), '\0')).mid(4);  // a zlib stream
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", rows) + chunk("IEND", {});
}

}  // namespace

// What an operator picks for a background or an avatar: a phone camera's 48-megapixel photo opens; a
// file claiming a picture of 3.4 GB is refused before anything of that size is allocated. The same
// holds in the tools, which set the limit where they start.
TEST(ImageUtil, DecodeLimitAdmitsA48MegapixelPhotoAndRefusesABomb) {
  testApp();
  // Has to run before the first decode below, since the photo must pass and the bomb must fail
  // under this limit.
  ImageUtil::limitDecodedPictures();
  QByteArray jpeg;
  {
    // 8064 x 6048 is 48,771,072 pixels, about 195 MB at four bytes each.
    QImage photo(8064, 6048, QImage::Format_RGB32);
    photo.fill(QColor(90, 160, 220));
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPEG", 30));
  }
  EXPECT_EQ(ImageUtil::uint8ListToImgImage(jpeg).size(), QSize(8064, 6048));
  // 30000 x 30000 x 4 = 3.6 billion bytes claimed by a file of a few rows.
  const QByteArray bomb = pngClaiming(30000, 30000);
  EXPECT_THROW(ImageUtil::uint8ListToImgImage(bomb), std::runtime_error);

  QTemporaryDir dir;
  // The QFile is closed when the lambda returns, so the bytes are on disk before the tool starts.
  auto file = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  const QString out = dir.filePath("x.bin");
  ToolRun run = cardBin({"--type", "RA_074", file("photo.jpg", jpeg), out});
  EXPECT_EQ(run.code, 1);
  // A complaint about the dimensions proves that the tool decoded the photo; the bomb below must
  // fail earlier, while being read.
  EXPECT_TRUE(run.err.contains("is 8064x6048, but RA_074 needs a 800x480 design")) << run.err.toStdString();
  run = cardBin({"--type", "RA_074", file("bomb.png", bomb), out});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains("cannot read")) << run.err.toStdString();
}
