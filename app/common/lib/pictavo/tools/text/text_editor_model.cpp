/*
 * Holds the text tool's settings and derives both layer colours from one picked colour. Editing
 * starts with initializeFromLayer(), the setters and toggles then change the state, and result()
 * turns it back into a layer. The picked colour fills either the text or the background role,
 * depending on the mode, and its contrast colour takes the other.
 */
#include "pictavo/tools/text/text_editor_model.h"

#include <cmath>

#include "pictavo/model/rounded_text.h"

namespace pictavo {

QRgb getContrastColor(QRgb c) {
  const int a = qAlpha(c);
  return relativeLuminance(c) > 0.5 ? qRgba(0, 0, 0, a) : qRgba(255, 255, 255, a);
}

double fontScaleAtStop(int i) {
  // Multiplies before dividing, as the slider does: stop 11 gives 0.3 + 2.7 × 11 / 27, about 1.4.
  return kFontScaleMin + (kFontScaleMax - kFontScaleMin) * double(i) / kFontScaleDivisions;
}

QString fontScaleLabel(double scale) {
  // Fifteen significant digits hide binary noise, so 1.4000000000000001 prints as "1.4"; a whole 2
  // then gains ".0" below.
  QString s = QString::number(scale, 'g', 15);
  if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'))) s += QStringLiteral(".0");
  return s;
}

TextEditorModel::TextEditorModel(const TextEditorConfigs& c)
    : align(c.initialTextAlign),
      backgroundColorMode(c.initialBackgroundColorMode),
      fontScale_(c.initFontScale),
      initFontSize_(c.initFontSize) {}

QString TextEditorModel::initializeFromLayer(const TextLayerData& layer) {
  align = layer.align;
  fontScale_ = layer.fontScale;
  backgroundColorMode = layer.colorMode;
  // Mirrors result(): in background mode the picked colour was saved as the background and the
  // text got its contrast, so reading the text colour here would lose the pick.
  primaryColor = layer.colorMode == LayerBackgroundMode::background ? layer.background : layer.color;
  colorPosition = layer.colorPickerPosition;
  return layer.text;
}

void TextEditorModel::setFontScale(double value) {
  // To the nearest tenth: a slider stop a hair above its tenth (1.4000000000000001) stays on it.
  fontScale_ = std::round(value * 10) / 10;
}

QRgb TextEditorModel::textColor() const {
  return backgroundColorMode == LayerBackgroundMode::background ? secondaryColor() : primaryColor;
}

QRgb TextEditorModel::backgroundColor() const {
  switch (backgroundColorMode) {
    case LayerBackgroundMode::background: return primaryColor;
    case LayerBackgroundMode::backgroundAndColor: return secondaryColor();
    case LayerBackgroundMode::backgroundAndColorWithOpacity: {
      const QRgb s = secondaryColor();
      // The contrast colour's own alpha is replaced, not scaled: 127.5 rounds to 128.
      return qRgba(qRed(s), qGreen(s), qBlue(s), int(std::round(255 * 0.5)));
    }
    case LayerBackgroundMode::onlyColor: return 0x00000000;
  }
  return 0;
}

void TextEditorModel::toggleTextAlign() {
  align = align == TextAlign::left ? TextAlign::center : align == TextAlign::center ? TextAlign::right : TextAlign::left;
}

void TextEditorModel::toggleBackgroundMode() {
  switch (backgroundColorMode) {
    case LayerBackgroundMode::onlyColor: backgroundColorMode = LayerBackgroundMode::backgroundAndColor; break;
    case LayerBackgroundMode::backgroundAndColor: backgroundColorMode = LayerBackgroundMode::background; break;
    case LayerBackgroundMode::background:
      backgroundColorMode = LayerBackgroundMode::backgroundAndColorWithOpacity;
      break;
    case LayerBackgroundMode::backgroundAndColorWithOpacity:
      backgroundColorMode = LayerBackgroundMode::onlyColor;
      break;
  }
}

std::optional<TextLayerData> TextEditorModel::result(const QString& text) const {
  const QString trimmed = text.trimmed();
  // Text of white space alone gives no layer, so callers must handle nullopt.
  if (trimmed.isEmpty()) return std::nullopt;
  TextLayerData d;
  d.text = trimmed;
  d.background = backgroundColor();
  d.color = textColor();
  d.colorMode = backgroundColorMode;
  d.colorPickerPosition = colorPosition;
  d.align = align;
  d.fontScale = fontScale_;
  return d;
}

}  // namespace pictavo
