// asset_gen OUT_DIR: draws every picture of the application's assets that we make ourselves
// (template backgrounds, the label frame, the sticker tabs, avatars, the error placeholder, the
// empty-state pictures, the device-type pictures, the information pages' header band and import
// animation) into OUT_DIR. The output depends only on the code and the installed fonts.

#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "draw_kit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: asset_gen OUT_DIR (the repository's assets folder)\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    AssetWriter out(QString::fromLocal8Bit(argv[1]));
    drawScenes(out);
    drawStickers(out);
    writeSvgs(out);
    drawDevices(out);
    drawInfoAssets(out);
    std::printf("asset_gen: wrote %d files\n", out.count());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "asset_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
