#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

// The bar before a heading in the editor panels and the information drawer: `width` wide (5 at every
// use), as tall as its row, rounded ends of radius 2.5, inside `margin`.
class Section : public QWidget {
 public:
  // `color` is the theme's tertiary colour (its secondary one when the theme has no tertiary); without
  // one the palette's highlight stands in.
  explicit Section(int width = 5, QMargins margin = {}, QColor color = {}, QWidget* parent = nullptr);

  QColor color() const;
  void setColor(const QColor& color);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int barWidth_;
  QMargins margin_;
  QColor color_;
};
