#pragma once

#include <QDir>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <utility>

// The editor's colour table, in order.
namespace TableColors {
struct NamedColor {
  QString name;
  QRgb color;
};
const QList<NamedColor>& colors();
}  // namespace TableColors

// The seven template categories, in order.
const QStringList& categories();

// Pictures delivered with the program, as asset paths.
namespace ImageAssets {
QStringList templateAvatars();      // "assets/images/avatar/1.png" .. "7.png"
QStringList templateBackgrounds();  // eight files in "assets/images/template/背景/"

struct Tab {
  QString name;
  int count;  // the number of pictures the delivered set holds
};
// "形状笔刷" 22, "便签贴纸" 52, "装饰元素" 42, "箭头线条" 22, "图片容器" 17, "手写文字" 18.
const QList<Tab>& tabs();
// Tab name -> picture paths, tabs in order, the file names read from the delivered folder
// `assetRoot` (the folder that holds "assets"; the built-in resources by default), sorted by name.
QList<std::pair<QString, QStringList>> templateTabs(const QDir& assetRoot = QDir(QStringLiteral(":/")));
}  // namespace ImageAssets
