#pragma once

#include <QString>
#include <QWidget>

namespace info_pages {

// A centred picture from the assets' SVGs, `height` high, keeping its proportions.
class SvgPicture : public QWidget {
 public:
  SvgPicture(const QString& assetPath, int height, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString path_;
};

// What the grid shows when no record passes the filters.
class EmptyInfo : public QWidget {
 public:
  explicit EmptyInfo(QWidget* parent = nullptr);
};

}  // namespace info_pages
