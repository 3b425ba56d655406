#pragma once
// The editor's left column: "组件" adds blocks, "背景" sets the background colour and picture.

#include <QAbstractButton>
#include <QRgb>
#include <QWidget>

#include "entities/template.h"

class QStackedWidget;
class QToolButton;
class BackgroundHoverImageWidget;

// The four adders: "文本", "素材", "二维码", "头像".
class Module : public QWidget {
 public:
  explicit Module(TemplatePtr t, QWidget* parent = nullptr);
  QToolButton* adder(const QString& label) const;

 private:
  TemplatePtr template_;
};

// One colour of the background grid; chosen while it is the template's background colour.
class ColorCell : public QAbstractButton {
 public:
  ColorCell(QRgb colour, const QString& name, QWidget* parent = nullptr);
  QRgb colour() const { return colour_; }
  QSize sizeHint() const override { return {28, 28}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRgb colour_;
};

// The seven colours and the picture area.
class Background : public QWidget {
 public:
  explicit Background(TemplatePtr t, QWidget* parent = nullptr);
  ColorCell* cell(QRgb colour) const;
  QToolButton* chooseButton() const { return choose_; }
  BackgroundHoverImageWidget* tile() const { return tile_; }

 private:
  void showColour();
  void showPicture();

  TemplatePtr template_;
  QList<ColorCell*> cells_;
  QStackedWidget* pictureArea_;
  QToolButton* choose_;
  BackgroundHoverImageWidget* tile_;
};

class Left : public QWidget {
 public:
  explicit Left(TemplatePtr t, QWidget* parent = nullptr);
  Module* module() const { return module_; }
  Background* background() const { return background_; }
  QToolButton* tab(int i) const { return i == 0 ? components_ : backgroundTab_; }
  int currentTab() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void showTab(int i);

  TemplatePtr template_;
  QToolButton* components_;
  QToolButton* backgroundTab_;
  QStackedWidget* stack_;
  Module* module_;
  Background* background_;
};
