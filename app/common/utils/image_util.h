#pragma once

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Pictures of user-interface elements, and picture files brought into the dated image folder.
namespace ImageUtil {

// What the picture-file operations take from the running application; tests replace them.
struct Hooks {
  std::function<std::optional<QString>()> imageFolder;    // default: ConfigStore's image folder
  std::function<std::optional<QString>()> pickImageFile;  // default: the native open dialog; none = cancelled
  std::function<qint64()> nowMicros;                      // default: the system clock
};
Hooks& hooks();

// Pictures decode up to this many MB of pixels: a 48-megapixel photo (8064 x 6048, 186 MB) opens, while a
// file claiming far more (a decompression bomb: a PNG of 30000 x 30000 is 3.4 GB) is refused unread.
constexpr int kDecodeLimitMb = 256;
// Sets that limit for every picture the process reads (the toolkit's reader limit is process-wide);
// called once where the program and each tool start.
void limitDecodedPictures();

// Renders `element` off screen at exactly `size` pixels (pixel ratio 1 whatever the screen's scale),
// left to right, after one polish and layout pass. The element is resized to `size`; it is not shown.
QImage widgetToImage(QWidget* element, QSize size);
QImage widgetToUiImage(QWidget* element, QSize size);
// PNG bytes of a picture; throws std::runtime_error when the encoder gives nothing.
QByteArray uiImageToUint8List(const QImage& image);
// Any supported picture format to 8-bit straight RGBA; throws std::runtime_error when undecodable.
QImage uint8ListToImgImage(const QByteArray& bytes);
QByteArray widgetToUint8List(QWidget* element, QSize size);
QImage widgetToImgImage(QWidget* element, QSize size);

// The image folder's sub-folder of a day: year, then month-day, e.g. 2025/3-7.
QString datedFolder(const QString& imageFolder, const QDate& day);
// `fileName` if no such file is in `folder`, else name(1).ext, name(2).ext, ...
QString freeFileName(const QString& folder, const QString& fileName);

struct ChosenImage {
  QString path;  // the copy in the dated folder
  QImage image;  // 8-bit RGBA
};
// Lets the user pick a picture and copies it into today's folder. Nothing when the image folder is not
// set ("文件夹不存在"), when the user cancels, or when the picture cannot be decoded ("图片读取失败"; the
// copy stays). File-system errors throw std::runtime_error.
std::optional<ChosenImage> chooseImageToSaveLocal();
// Writes PNG bytes as <microseconds>.png into today's folder, flushed to disk; the file's path, or
// nothing when the image folder is not set. File-system errors throw std::runtime_error.
std::optional<QString> saveImageToSaveLocal(const QByteArray& bytes);

}  // namespace ImageUtil
