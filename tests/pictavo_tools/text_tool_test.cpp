/*
 * Tests the text tool's model without a window: colours derived from one picked colour, font scale
 * stops, the two toggles, and the way from and to a text layer. The model stores the picked colour
 * and the mode, and computes text and background colour from them on request.
 * initializeFromLayer() and result() are the two ends of an edit, so the colour one puts on the
 * bar has to match what the other writes out.
 */
#include <gtest/gtest.h>

#include <QString>

#include "pictavo/tools/text/text_editor_model.h"

using namespace pictavo;

namespace {

// One picked colour in one mode, with the two colours the model must derive from it.
struct ColourCase {
  LayerBackgroundMode mode;
  QRgb primary;
  QRgb text;
  QRgb background;
};

}  // namespace

// In the background mode the picked colour fills the box and the text gets its contrast. In the
// modes with text colour the roles are swapped, with the box at alpha 0x80 in the translucent one.
// With only colour the box is fully transparent.
TEST(TextToolColours, EachModeDerivesTextAndBackgroundFromThePickedColour) {
  const ColourCase cases[] = {
      {LayerBackgroundMode::backgroundAndColor, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000},  // white on black
      {LayerBackgroundMode::backgroundAndColor, 0xFF000000, 0xFF000000, 0xFFFFFFFF},  // black on white
      {LayerBackgroundMode::background, 0xFFFFEB3B, 0xFF000000, 0xFFFFEB3B},          // yellow box, black text
      {LayerBackgroundMode::background, 0xFF1565C0, 0xFFFFFFFF, 0xFF1565C0},
      {LayerBackgroundMode::backgroundAndColorWithOpacity, 0xFFFFFFFF, 0xFFFFFFFF, 0x80000000},
      {LayerBackgroundMode::backgroundAndColorWithOpacity, 0xFF000000, 0xFF000000, 0x80FFFFFF},
      {LayerBackgroundMode::onlyColor, 0xFFFF0000, 0xFFFF0000, 0x00000000},
  };
  for (const ColourCase& c : cases) {
    TextEditorModel m;
    m.backgroundColorMode = c.mode;
    m.primaryColor = c.primary;
    // Names mode and hexadecimal colour on failure, since the rows share the same two checks.
    SCOPED_TRACE(toString(c.mode).toStdString() + " " + QString::number(c.primary, 16).toStdString());
    EXPECT_EQ(m.textColor(), c.text);
    EXPECT_EQ(m.backgroundColor(), c.background);
  }
}

TEST(TextToolColours, ContrastKeepsTheAlphaAndSwitchesAboveHalfLuminance) {
  // Only the colour channels flip; the alpha 0x40 passes through.
  EXPECT_EQ(getContrastColor(0x40FFFFFF), 0x40000000u);
  EXPECT_EQ(getContrastColor(0x40000000), 0x40FFFFFFu);
  // Grey 0xBC is just above half luminance, 0xBB just below.
  EXPECT_EQ(getContrastColor(0xFFBCBCBC), 0xFF000000u);
  EXPECT_EQ(getContrastColor(0xFFBBBBBB), 0xFFFFFFFFu);
}

TEST(TextToolFontScale, EverySliderStopIsReachableAndShownShort) {
  TextEditorModel m;
  for (int i = 0; i <= kFontScaleDivisions; ++i) {
    m.setFontScale(fontScaleAtStop(i));
    // Stop 0 is 0.3 and stop 27 is 3.0, one tenth apart. The model must land on the tenth itself,
    // since the raw slider value may differ in its last digits.
    EXPECT_DOUBLE_EQ(m.fontScale(), (3 + i) / 10.0) << "stop " << i;
  }
  // The stops a slider computes a hair above their tenth stay there.
  EXPECT_GT(fontScaleAtStop(11), 1.4);
  m.setFontScale(fontScaleAtStop(11));
  EXPECT_EQ(fontScaleLabel(m.fontScale()), QStringLiteral("1.4"));
  m.setFontScale(fontScaleAtStop(15));
  EXPECT_EQ(fontScaleLabel(m.fontScale()), QStringLiteral("1.8"));
  // The size is derived from the stored scale: 24 × 1.8 = 43.2.
  EXPECT_DOUBLE_EQ(m.textFontSize(), 24 * 1.8);
  m.setFontScale(fontScaleAtStop(0));
  EXPECT_EQ(fontScaleLabel(m.fontScale()), QStringLiteral("0.3"));
  m.setFontScale(fontScaleAtStop(kFontScaleDivisions));
  EXPECT_EQ(fontScaleLabel(m.fontScale()), QStringLiteral("3.0"));
  // A whole number keeps its decimal, so the label doesn't change length while sliding.
  EXPECT_EQ(fontScaleLabel(1), QStringLiteral("1.0"));
}

TEST(TextToolToggles, CyclesReturnToTheirStart) {
  TextEditorModel m;
  const LayerBackgroundMode startMode = m.backgroundColorMode;
  const LayerBackgroundMode order[] = {LayerBackgroundMode::background,
                                       LayerBackgroundMode::backgroundAndColorWithOpacity,
                                       LayerBackgroundMode::onlyColor, LayerBackgroundMode::backgroundAndColor};
  // The order starts with the mode after the default, so the fourth toggle has to lead back to the
  // start.
  for (LayerBackgroundMode next : order) {
    m.toggleBackgroundMode();
    EXPECT_EQ(m.backgroundColorMode, next);
  }
  EXPECT_EQ(m.backgroundColorMode, startMode);

  EXPECT_EQ(m.align, TextAlign::center);
  m.toggleTextAlign();
  EXPECT_EQ(m.align, TextAlign::right);
  m.toggleTextAlign();
  EXPECT_EQ(m.align, TextAlign::left);
  m.toggleTextAlign();
  EXPECT_EQ(m.align, TextAlign::center);
}

TEST(TextToolResult, DoneTrimsTheTextAndGivesNothingForBlanks) {
  TextEditorModel m;
  m.primaryColor = 0xFFFFFFFF;
  m.colorPosition = 0.42;
  m.setFontScale(1.5);
  m.align = TextAlign::left;
  const std::optional<TextLayerData> r = m.result(QStringLiteral("  \n 你好\nworld \t\n"));
  ASSERT_TRUE(r);
  // Only the ends are trimmed; the line break between the two lines belongs to the text.
  EXPECT_EQ(r->text, QStringLiteral("你好\nworld"));
  EXPECT_EQ(r->color, 0xFFFFFFFFu);
  // Nobody set a background: black is derived from the white picked colour in the default mode.
  EXPECT_EQ(r->background, 0xFF000000u);
  EXPECT_EQ(r->colorMode, LayerBackgroundMode::backgroundAndColor);
  EXPECT_DOUBLE_EQ(r->colorPickerPosition, 0.42);
  EXPECT_EQ(r->align, TextAlign::left);
  EXPECT_DOUBLE_EQ(r->fontScale, 1.5);

  // U+3000 is the ideographic space, common in Chinese input, and counts as blank too.
  for (const char* blank : {"", "   ", "\n\n", " \t\n\u3000"}) EXPECT_FALSE(m.result(QString::fromUtf8(blank))) << blank;
}

TEST(TextToolResult, AnEditedLayerPutsTheColourOfItsModeOnTheBar) {
  TextLayerData inBox;
  inBox.text = QStringLiteral("a");
  inBox.colorMode = LayerBackgroundMode::background;
  inBox.color = 0xFF000000;
  inBox.background = 0xFFFFEB3B;
  inBox.colorPickerPosition = 0.3;
  inBox.fontScale = 2.2;
  inBox.align = TextAlign::right;
  TextEditorModel m;
  EXPECT_EQ(m.initializeFromLayer(inBox), QStringLiteral("a"));
  // In the background mode the layer's text colour is only the derived contrast. Taking the black
  // from it would lose the picked yellow.
  EXPECT_EQ(m.primaryColor, 0xFFFFEB3Bu);
  EXPECT_DOUBLE_EQ(m.colorPosition, 0.3);
  EXPECT_DOUBLE_EQ(m.fontScale(), 2.2);
  EXPECT_EQ(m.align, TextAlign::right);

  TextLayerData plain = inBox;
  plain.colorMode = LayerBackgroundMode::onlyColor;
  plain.color = 0xFF00FF00;
  // Loads into the same model again, so mode and colour of the previous layer have to be replaced.
  m.initializeFromLayer(plain);
  EXPECT_EQ(m.primaryColor, 0xFF00FF00u);
  EXPECT_EQ(m.backgroundColor(), 0u);
}
