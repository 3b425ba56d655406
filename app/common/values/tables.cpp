#include "values/tables.h"

namespace TableColors {

const QList<NamedColor>& colors() {
  static const QList<NamedColor> all{{"黑色", 0xFF000000}, {"白色", 0xFFFFFFFF}, {"绿色", 0xFF00FF00},
                                     {"蓝色", 0xFF0000FF}, {"红色", 0xFFFF0000}, {"黄色", 0xFFFFFF00},
                                     {"橙色", 0xFFFFA500}};
  return all;
}

}  // namespace TableColors

const QStringList& categories() {
  static const QStringList all{"简约", "党风", "职场", "复古", "时尚", "节日", "其他"};
  return all;
}

namespace ImageAssets {

QStringList templateAvatars() {
  QStringList out;
  for (int i = 1; i <= 7; ++i) out << QStringLiteral("assets/images/avatar/%1.png").arg(i);
  return out;
}

QStringList templateBackgrounds() {
  QStringList out;
  for (const char* f : {"1.jpg", "2.bmp", "3.jpg", "4.png", "5.png", "6.jpg", "7.jpg", "8.jpg"})
    out << QStringLiteral("assets/images/template/背景/") + QLatin1String(f);
  return out;
}

const QList<Tab>& tabs() {
  static const QList<Tab> all{{"形状笔刷", 22}, {"便签贴纸", 52}, {"装饰元素", 42},
                              {"箭头线条", 22}, {"图片容器", 17}, {"手写文字", 18}};
  return all;
}

QList<std::pair<QString, QStringList>> templateTabs(const QDir& assetRoot) {
  QList<std::pair<QString, QStringList>> out;
  for (const Tab& tab : tabs()) {
    const QString folder = QStringLiteral("assets/images/template/") + tab.name;
    QStringList paths;
    for (const QString& file : QDir(assetRoot.filePath(folder)).entryList(QDir::Files, QDir::Name))
      paths << folder + u'/' + file;
    out.append({tab.name, paths});
  }
  return out;
}

}  // namespace ImageAssets
