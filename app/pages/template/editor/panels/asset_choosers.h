#pragma once
// The three choosers of the left panel, each a dialog over the editor: "选择素材" adds an image block,
// "选择头像" an avatar block, "选择背景图片" sets the background picture. Each offers the delivered
// pictures after an upload tile "本地上传", and closes through the global back (a showing notice bar
// closes first).

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QLayout>
#include <QList>
#include <QPixmap>
#include <functional>
#include <optional>

#include "entities/template.h"

class QStackedWidget;
class QTabBar;
class QToolButton;

// Cells of at most `maxWidth` pixels, `spacing` apart both ways, 1.25 times as wide as high.
class AssetGridLayout : public QLayout {
 public:
  AssetGridLayout(int maxWidth, int spacing, QWidget* parent = nullptr);
  ~AssetGridLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int i) const override { return items_.value(i); }
  QLayoutItem* takeAt(int i) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& r) override;
  int columns(int width) const;

 private:
  int place(const QRect& r, bool apply) const;
  int maxWidth_;
  int spacing_;
  QList<QLayoutItem*> items_;
};

// Cell 0 of every grid.
class UploadTile : public QAbstractButton {
 public:
  explicit UploadTile(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A delivered picture in its grey box; the theme's colour under the pointer.
class AssetCell : public QAbstractButton {
 public:
  enum class Kind { material, avatar, background };
  AssetCell(Kind kind, const QString& path, const QString& name, QWidget* parent = nullptr);
  const QString& path() const { return path_; }
  // A background's pixel size caption ("800 x 480"), empty when the asset does not decode.
  QString caption() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Kind kind_;
  QString path_;
  QImage picture_;
  QPixmap scaled_;
};

class AssetChooserDialog : public QDialog {
 public:
  QToolButton* closeButton() const { return close_; }
  // Closes this chooser through the global back; without one, closes it directly.
  void closeThroughBack();

 protected:
  AssetChooserDialog(TemplatePtr t, const QString& name, const QString& title, double widthShare, QWidget* parent);
  void setContent(QWidget* content);
  // A scrolling grid: the upload tile, then one cell per path.
  QWidget* grid(AssetCell::Kind kind, const QStringList& paths, const QString& namePrefix, int maxWidth);
  // What a cell does: `asset` is the cell's picture, none for the upload tile. True when it took.
  virtual bool add(const std::optional<QString>& asset) = 0;

  TemplatePtr template_;

 private:
  void pick(const std::optional<QString>& asset);
  QToolButton* close_;
  class QVBoxLayout* body_;
};

// "选择素材": six tabs of pictures; a pick adds an image block at (0, 0).
class ImageChooseDialog : public AssetChooserDialog {
 public:
  explicit ImageChooseDialog(TemplatePtr t, QWidget* parent = nullptr);
  QTabBar* tabs() const { return tabs_; }
  // The page of tab `i`, built when first shown.
  QWidget* page(int i);

 protected:
  bool add(const std::optional<QString>& asset) override;

 private:
  QList<std::pair<QString, QStringList>> tabMap_;
  QTabBar* tabs_;
  QStackedWidget* pages_;
};

// "选择头像": a pick adds an avatar block at (100, 100).
class AvatarChooseDialog : public AssetChooserDialog {
 public:
  explicit AvatarChooseDialog(TemplatePtr t, QWidget* parent = nullptr);

 protected:
  bool add(const std::optional<QString>& asset) override;
};

// "选择背景图片": a pick becomes the background picture; the colour stays.
class BackgroundChooseDialog : public AssetChooserDialog {
 public:
  explicit BackgroundChooseDialog(TemplatePtr t, QWidget* parent = nullptr);

 protected:
  bool add(const std::optional<QString>& asset) override;
};
