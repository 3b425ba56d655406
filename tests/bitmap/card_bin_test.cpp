/*
 * Checks the card_bin executable from outside, through its exit code, error text and output files.
 * The accepted designs are compared with what the encoder functions give for the same picture, so
 * the tool and the library must agree byte for byte on the bin. The refused calls must name their
 * reason and leave no output.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "enums/device_type.h"
#include "utils/bitmap_encoder.h"

#include "card_bin_run.h"

namespace {


}  // namespace

TEST(CardBin, WritesTheBinAsSentAndThePreview) {
  QTemporaryDir dir;
  for (DeviceType type : DeviceType::values()) {
    QImage design(type.pixelSize(), QImage::Format_RGBA8888);
    for (int y = 0; y < design.height(); ++y)
      for (int x = 0; x < design.width(); ++x) design.setPixelColor(x, y, QColor(x % 256, y % 256, (x + y) % 256));
    const QString in = dir.filePath(type.memberName() + ".png");
    ASSERT_TRUE(design.save(in));
    const QString bin = dir.filePath("out.bin"), preview = dir.filePath("preview.png");
    const ToolRun run = cardBin({"--type", type.memberName(), in, bin, "--preview", preview});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The design is loaded back from the saved file, so both sides start from the same decoded
    // pixels.
    const BitmapMessage message{{QImage(in)}, type.colorValues(), type.rotation()};
    EXPECT_EQ(readAll(bin), imgImagesToBin(message)) << type.memberName().toStdString();
    // Equality of images needs equal formats, and the PNG reader chooses its own; both previews
    // are converted first.
    const QImage shown = QImage::fromData(readAll(preview)).convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(shown, QImage::fromData(imgImagesDithererToUint8List(message)).convertToFormat(QImage::Format_RGBA8888));
    EXPECT_EQ(shown.size(), type.pixelSize());
  }
}

TEST(CardBin, RefusesWrongSizesAndArguments) {
  QTemporaryDir dir;
  const QString small = dir.filePath("small.png");
  // 296 x 152 suits RD_026, so the first two cases fail on size alone. Code 1 marks a picture that
  // cannot be used, code 2 a wrong command line.
  QImage(296, 152, QImage::Format_RGBA8888).save(small);
  const QString out = dir.filePath("x.bin");
  struct Case {
    QStringList args;
    int code;
    std::string says;
  } cases[] = {
      {{"--type", "RA_074", small, out}, 1, "800x480"},
      {{"--type", "RE_040", small, out}, 1, "640x400"},
      {{"--type", "RX_000", small, out}, 2, "unknown device type"},
      {{"--type", "RD_026", small}, 2, "usage"},
      {{small, out}, 2, "usage"},
      {{"--type", "RD_026", dir.filePath("missing.png"), out}, 1, "cannot read"},
      {{"--type", "RD_026", dir.path(), out}, 1, "cannot read " + dir.path().toStdString() + ": is a directory"},
  };
  for (const Case& c : cases) {
    const ToolRun run = cardBin(c.args);
    EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromStdString(c.says))) << run.err.toStdString();
  }
  // The cases share this output path, so one check covers them all.
  EXPECT_FALSE(QFile::exists(out));
}
