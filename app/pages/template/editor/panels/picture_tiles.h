#pragma once
// The picture tiles of the editor: the background picture of the left panel's "背景" tab, and the
// picture of an image or avatar block in its style panel. Each shows its actions over the picture
// while the pointer is over it (or the keyboard is in it).

#include <QImage>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "entities/template.h"

class QVBoxLayout;

// A tile with a half-transparent black cover of icon buttons, shown while hovered or focused.
class HoverTile : public QWidget {
 public:
  explicit HoverTile(QWidget* parent = nullptr);
  bool hovered() const { return hovered_; }
  bool coverShown() const;
  // The cover's button with this tooltip, or null.
  QToolButton* action(const QString& tooltip) const;

 protected:
  QToolButton* addAction(char16_t glyph, const QString& tooltip, std::function<void()> onClick);
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void hideEvent(QHideEvent*) override;
  bool event(QEvent*) override;
  void updateCover();

  QWidget* cover_;
  QVBoxLayout* coverLayout_;

 private:
  bool hovered_ = false;
};

// The template's background picture, shown whole and never above its own size; "剪裁" (when an image
// editor is there), "预览" and "删除" (which calls `onDelete`; the file stays).
class BackgroundHoverImageWidget : public HoverTile {
 public:
  BackgroundHoverImageWidget(TemplatePtr t, std::function<void()> onDelete, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void load();
  TemplatePtr template_;
  QImage picture_;
};

// An image or avatar block's picture, covering the tile in a thin grey frame (an avatar clipped to the
// inscribed oval); "剪裁" (when an image editor is there) and "预览".
class BlockHoverImageWidget : public HoverTile {
 public:
  BlockHoverImageWidget(BlockPtr block, TemplatePtr t, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void load();
  BlockPtr block_;
  TemplatePtr template_;
  QImage picture_;
};
