#pragma once

// The text tool's state apart from its widgets: alignment, background mode, font scale and the
// picked colour, the colours they give, and the text layer done makes.

#include <QRgb>
#include <QString>
#include <optional>

#include "pictavo/model/configs.h"
#include "pictavo/model/layer.h"

namespace pictavo {

// Black with the colour's alpha when its relative luminance is above 0.5, else white with it.
QRgb getContrastColor(QRgb colour);

// The font-scale slider: 27 stops of 0.1 from 0.3 to 3.0.
inline constexpr double kFontScaleMin = 0.3;
inline constexpr double kFontScaleMax = 3.0;
inline constexpr int kFontScaleDivisions = 27;  // 2.7 ÷ 0.1, truncated
// The value of stop `i` as a slider computes it (min + (max − min) × i ÷ divisions).
double fontScaleAtStop(int i);
// The shortest decimal form the sheet's header shows ("1.0", "1.5", "3.0").
QString fontScaleLabel(double scale);

class TextEditorModel {
 public:
  explicit TextEditorModel(const TextEditorConfigs& configs = {});

  // Takes an edited layer's text settings; returns its text.
  QString initializeFromLayer(const TextLayerData& layer);

  TextAlign align = TextAlign::center;
  LayerBackgroundMode backgroundColorMode = LayerBackgroundMode::backgroundAndColor;
  QRgb primaryColor = 0xFF000000;
  double colorPosition = 0;

  double fontScale() const { return fontScale_; }
  // Stores the value rounded to the nearest tenth, so every stop of the slider is reachable.
  void setFontScale(double value);
  double textFontSize() const { return initFontSize_ * fontScale_; }

  QRgb secondaryColor() const { return getContrastColor(primaryColor); }
  QRgb textColor() const;
  QRgb backgroundColor() const;

  // left → center → right → left.
  void toggleTextAlign();
  // onlyColor → backgroundAndColor → background → backgroundAndColorWithOpacity → onlyColor.
  void toggleBackgroundMode();

  // The layer done gives for `text`: trimmed, or none when nothing but white space is left.
  std::optional<TextLayerData> result(const QString& text) const;

 private:
  double fontScale_ = 1;
  double initFontSize_ = 24;
};

}  // namespace pictavo
