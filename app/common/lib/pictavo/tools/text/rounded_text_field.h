#pragma once

// The editable text on its rounded background: a plain multi-line text editor that draws, behind its
// own lines, the background shape the text layer will have (each line a box with rounded outer
// corners, neighbours joined by concave inner ones, empty lines splitting it). It is as narrow as
// its text, up to a maximum width, and as high as its lines.

#include <QRgb>
#include <QTextEdit>

#include "pictavo/model/configs.h"
#include "pictavo/model/rounded_text.h"

namespace pictavo {

class RoundedBackgroundTextField : public QTextEdit {
 public:
  explicit RoundedBackgroundTextField(QWidget* parent = nullptr);

  void setTextColor(QRgb colour);
  void setBackgroundColor(QRgb colour);
  void setFontSize(double pixelSize);
  void setAlign(TextAlign align);
  void setHint(const QString& hint);
  // The widest the field may grow (its text wraps beyond).
  void setMaximumFieldWidth(int width);

  QRgb textColor() const { return textColor_; }
  QRgb backgroundColor() const { return background_; }
  double fontSize() const { return fontSize_; }
  TextAlign align() const { return align_; }
  // The lines as laid out now, in the field's viewport coordinates.
  std::vector<LineMetrics> lineMetrics() const;
  // The background shapes as painted (one path per group of lines).
  QList<QPainterPath> backgroundPaths() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void restyle();
  void refit();

  QRgb textColor_ = 0xFFFFFFFF;
  QRgb background_ = 0xFF000000;
  double fontSize_ = 24;
  TextAlign align_ = TextAlign::center;
  int maxWidth_ = 600;
  bool restyling_ = false;
  bool wasEmpty_ = true;
  QSize fitted_{40, 40};
};

}  // namespace pictavo
