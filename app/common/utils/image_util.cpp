/*
 * Turns widgets into pictures by off-screen rendering, PNG encoding and decoding, and brings
 * picture files into a folder per day. The widget functions form a chain (render, encode, decode),
 * each stopping at a different step. Both save functions go the same way: image folder from the
 * hooks, today's sub-folder, a free file name, then the write. An unset folder or an unreadable
 * picked picture ends in a notice and an empty result, file-system failures in std::runtime_error.
 */
#include "utils/image_util.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLayout>
#include <QSaveFile>
#include <QWidget>
#include <chrono>
#include <stdexcept>

#include "reactive/registry.h"
#include "services/config_store.h"
#include "utils/bounded_file.h"
#include "utils/notices.h"

namespace {

const QString kTip = QStringLiteral("提示");

// Looked up afresh on each call; no registered config store reads the same as no folder set.
std::optional<QString> configuredImageFolder() {
  const ConfigStore* config = Registry::instance().tryFind<ConfigStore>();
  return config ? config->imagePath : std::nullopt;
}

std::optional<QString> pickWithDialog() {
  const QString path = QFileDialog::getOpenFileName(
      nullptr, QString(), QString(),
      QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp);;All files (*)"));
  if (path.isEmpty()) return std::nullopt;
  return path;
}

qint64 systemMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Treats an unset and an empty folder alike. The user has already been told when nullopt comes
// back, so callers just return.
std::optional<QString> imageFolderOrNotice() {
  const auto folder = ImageUtil::hooks().imageFolder();
  if (!folder || folder->isEmpty()) {
    Notices::notice(kTip, QStringLiteral("文件夹不存在"));
    return std::nullopt;
  }
  return folder;
}

QString todaysFolder(const QString& imageFolder) {
  // The hook gives microseconds and Qt takes milliseconds, hence / 1000. The date is in local
  // time, so the folder changes at local midnight.
  const QDate today = QDateTime::fromMSecsSinceEpoch(ImageUtil::hooks().nowMicros() / 1000).date();
  const QString folder = ImageUtil::datedFolder(imageFolder, today);
  // mkpath also succeeds when the folder already exists, so only a real failure throws.
  if (!QDir().mkpath(folder)) throw std::runtime_error("cannot create folder " + folder.toStdString());
  return folder;
}

}  // namespace

// Built on first use and returned by reference: assigning to a member replaces that hook for all
// later calls.
ImageUtil::Hooks& ImageUtil::hooks() {
  static Hooks h{configuredImageFolder, pickWithDialog, systemMicros};
  return h;
}

QImage ImageUtil::widgetToImage(QWidget* element, QSize size) {
  element->setLayoutDirection(Qt::LeftToRight);
  element->setAttribute(Qt::WA_DontShowOnScreen);
  element->resize(size);
  // A widget that was never shown may have had no polish or layout; both run after the resize so
  // that children are placed for `size`.
  element->ensurePolished();
  if (QLayout* layout = element->layout()) layout->activate();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(1);  // exactly `size` in pixels, whatever the screen's scale
  image.fill(Qt::transparent);
  // DrawChildren without DrawWindowBackground leaves out the element's own window background, so
  // whatever nothing paints stays transparent from the fill.
  element->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

QImage ImageUtil::widgetToUiImage(QWidget* element, QSize size) { return widgetToImage(element, size); }

QByteArray ImageUtil::uiImageToUint8List(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG") || bytes.isEmpty()) throw std::runtime_error("PNG encoding failed");
  return bytes;
}

void ImageUtil::limitDecodedPictures() { QImageReader::setAllocationLimit(kDecodeLimitMb); }

QImage ImageUtil::uint8ListToImgImage(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QImage image = reader.read();
  // A picture over the allocation limit also comes back null, so it throws just as a corrupt one
  // does.
  if (image.isNull()) throw std::runtime_error("picture cannot be decoded: " + reader.errorString().toStdString());
  return image.convertToFormat(QImage::Format_RGBA8888);
}

QByteArray ImageUtil::widgetToUint8List(QWidget* element, QSize size) {
  return uiImageToUint8List(widgetToImage(element, size));
}

QImage ImageUtil::widgetToImgImage(QWidget* element, QSize size) {
  // The PNG round trip turns the premultiplied render into straight RGBA, the form a decoded
  // picture file has.
  return uint8ListToImgImage(widgetToUint8List(element, size));
}

QString ImageUtil::datedFolder(const QString& imageFolder, const QDate& day) {
  return QDir(imageFolder).filePath(QStringLiteral("%1/%2-%3").arg(day.year()).arg(day.month()).arg(day.day()));
}

// Splits at the last dot, so the counter lands before the final extension: with a.tar.gz taken,
// a.tar(1).gz is tried, then a.tar(2).gz; photo, without a dot, becomes photo(1). The name is only
// checked, not reserved.
QString ImageUtil::freeFileName(const QString& folder, const QString& fileName) {
  const QDir dir(folder);
  if (!dir.exists(fileName)) return fileName;
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot < 0 ? fileName : fileName.left(dot);
  const QString ext = dot < 0 ? QString() : fileName.mid(dot);
  for (int n = 1;; ++n) {
    const QString candidate = QStringLiteral("%1(%2)%3").arg(stem).arg(n).arg(ext);
    if (!dir.exists(candidate)) return candidate;
  }
}

std::optional<ImageUtil::ChosenImage> ImageUtil::chooseImageToSaveLocal() {
  const auto imageFolder = imageFolderOrNotice();
  if (!imageFolder) return std::nullopt;
  const auto picked = hooks().pickImageFile();
  if (!picked) return std::nullopt;
  // A device or FIFO picked in the dialog would be copied for ever (filling the disk) and never decode.
  if (notARegularFile(*picked)) {
    Notices::notice(kTip, QStringLiteral("图片读取失败"));
    return std::nullopt;
  }

  const QString folder = todaysFolder(*imageFolder);
  // Only the picked file's own name is used: nothing of its folder reaches the target path.
  const QString target = QDir(folder).filePath(freeFileName(folder, QFileInfo(*picked).fileName()));
  // QFile::copy refuses to overwrite, so a file that took the name since the check makes this
  // throw instead of being replaced.
  if (!QFile::copy(*picked, target))
    throw std::runtime_error("cannot copy " + picked->toStdString() + " to " + target.toStdString());

  QFile file(*picked);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + picked->toStdString());
  try {
    // Pixels come from the picked file, the returned path is the copy's. Only decoding errors
    // become a notice; copy and open errors have already thrown above.
    return ChosenImage{target, uint8ListToImgImage(file.readAll())};
  } catch (const std::runtime_error&) {
    Notices::notice(kTip, QStringLiteral("图片读取失败"));
    return std::nullopt;
  }
}

std::optional<QString> ImageUtil::saveImageToSaveLocal(const QByteArray& bytes) {
  const auto imageFolder = imageFolderOrNotice();
  if (!imageFolder) return std::nullopt;
  const QString folder = todaysFolder(*imageFolder);
  // QSaveFile would replace an existing file silently, so the free name is what keeps an earlier
  // picture with the same microsecond stamp.
  const QString name = freeFileName(folder, QString::number(hooks().nowMicros()) + QStringLiteral(".png"));
  const QString path = QDir(folder).filePath(name);
  // QSaveFile syncs to disk on commit and leaves no partial file behind.
  QSaveFile file(path);
  // || stops at the first failure, so commit, which puts the file under its final name, runs only
  // after all bytes were accepted.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
  return path;
}
