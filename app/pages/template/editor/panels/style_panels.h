#pragma once
// The panels of the right panel's style tab: the template's own panel while no block is selected,
// and one panel per block kind, each a scrolling column of collapsible groups.

#include <QAbstractButton>
#include <QScrollArea>
#include <QToolButton>
#include <memory>

#include "entities/template.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;
class KeyValueTextField;
class SizeTextField;
class BlockHoverImageWidget;

namespace panel {
class CollapsibleGroup;
class FormMount;
}  // namespace panel

// An on/off switch, for "固定比例：".
class Switch : public QAbstractButton {
 public:
  explicit Switch(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {40, 22}; }

 protected:
  void paintEvent(QPaintEvent*) override;
};

// The template's name, its size (read only) and its categories (at most three).
class TemplateStyleWidget : public QScrollArea {
 public:
  explicit TemplateStyleWidget(TemplatePtr t, QWidget* parent = nullptr);
  ~TemplateStyleWidget() override;

  QLineEdit* nameEdit() const { return name_; }
  QString errorText() const;
  // The chip of a category, or null.
  QToolButton* chip(const QString& category) const;
  void validate();

 private:
  void showCategories();
  void toggleCategory(const QString& name);

  TemplatePtr template_;
  QLineEdit* name_;
  QLabel* error_;
  QList<QToolButton*> chips_;
  std::unique_ptr<panel::FormMount> mount_;
};

// The common frame of the block panels: the scrolling column and its groups.
class BlockStylePanel : public QScrollArea {
 public:
  // The group with this title ("位置尺寸：", "图片：", ...), or null.
  panel::CollapsibleGroup* group(const QString& title) const;
  SizeTextField* sizeField() const { return size_; }

 protected:
  BlockStylePanel(BlockPtr block, TemplatePtr t, QWidget* parent);
  // "位置尺寸：": X and Y, the size fields (locked by the block's ratio lock, or never), the alignment
  // and rotation control and, where asked, the "固定比例：" switch.
  void addPositionGroup(bool lockedByBlock, bool ratioSwitch);
  void addGroup(const QString& title, QWidget* content);
  void finish();

  BlockPtr block_;
  TemplatePtr template_;

 private:
  QVBoxLayout* column_;
  SizeTextField* size_ = nullptr;
};

class TextStyleWidget : public BlockStylePanel {
 public:
  TextStyleWidget(std::shared_ptr<TextBlock> block, TemplatePtr t, QWidget* parent = nullptr);
};

class ImageStyleWidget : public BlockStylePanel {
 public:
  ImageStyleWidget(std::shared_ptr<ImageBlock> block, TemplatePtr t, QWidget* parent = nullptr);
};

class QrCodeStyleWidget : public BlockStylePanel {
 public:
  QrCodeStyleWidget(std::shared_ptr<QrCodeBlock> block, TemplatePtr t, QWidget* parent = nullptr);
};

class AvatarStyleWidget : public BlockStylePanel {
 public:
  AvatarStyleWidget(std::shared_ptr<AvatarBlock> block, TemplatePtr t, QWidget* parent = nullptr);
};

// The style panel of a block of `t`: the panel of its kind.
QWidget* buildStyle(const BlockPtr& block, const TemplatePtr& t, QWidget* parent = nullptr);
