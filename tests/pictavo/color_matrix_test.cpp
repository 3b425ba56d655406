/*
 * Pins the numbers the colour builders produce, the contents and order of the preset list, and the
 * result of sending pixels through a chain of matrices. A matrix is a flat run of rows of five, so
 * indices 4, 9 and 14 are the offsets added to red, green and blue, and 18 is the factor on alpha.
 * Presets are fetched by name and their filters go to applyColorMatrices, as a single QRgb or a
 * whole QImage, and the two forms must agree.
 */
#include <gtest/gtest.h>

#include "pictavo/model/color_matrix.h"
#include "pictavo/model/configs.h"

using namespace pictavo;
using namespace pictavo::ColorFilterAddons;

TEST(ColorMatrix, BuildersGiveTheStatedMatrices) {
  // Positive and negative amounts scale differently: 0.1 adds 0.1 * 100 = 10, but -0.1 adds -0.1 *
  // 255 = -25.5.
  EXPECT_EQ(brightness(0.1)[4], 10);
  EXPECT_EQ(brightness(0.1)[9], 10);
  EXPECT_EQ(brightness(-0.1)[14], -25.5);
  EXPECT_EQ(brightness(0), kIdentityMatrix);
  EXPECT_EQ(contrast(0), kIdentityMatrix);
  EXPECT_NEAR(contrast(0.15)[0], 1.34926, 1e-5);
  EXPECT_NEAR(contrast(0.15)[4], -44.706, 1e-3);
  EXPECT_NEAR(saturation(0.2)[6], 0.6094 * -0.6 + 1.6, 1e-12);
  EXPECT_NEAR(saturation(-0.5)[0], 0.3086 * 0.5 + 0.5, 1e-12);
  EXPECT_EQ(saturation(0), kIdentityMatrix);
  const ColorMatrix overlay = colorOverlay(255, 255, 0, 0.2);
  EXPECT_DOUBLE_EQ(overlay[0], 0.8);
  EXPECT_DOUBLE_EQ(overlay[4], -51);
  EXPECT_DOUBLE_EQ(overlay[9], -51);
  EXPECT_DOUBLE_EQ(overlay[14], 0);
  EXPECT_EQ(opacity(0.4)[18], 0.4);
  EXPECT_EQ(addictiveColor(50, 0)[4], 50);
}

TEST(ColorMatrix, PresetsInStripOrder) {
  const auto& list = PresetFilters::presetFiltersList();
  ASSERT_EQ(list.size(), 43u);
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].name, presetFilterNames()[int(i)]);
  EXPECT_EQ(&PresetFilters::none(), &list.front());
  EXPECT_TRUE(PresetFilters::none().filters.empty());
  EXPECT_EQ(&PresetFilters::presetFiltersList(), &list);  // built once
}

// Walden shows why the clamp comes between steps: with the overlay factors checked above, 255 *
// 0.8 - 51 = 153 (0x99), whereas an unclamped 265 would end at 161.
TEST(ColorMatrix, StraightAlphaDoublesClampedEachStepRoundedOnce) {
  const auto preset = [](const char* name) {
    for (const auto& f : PresetFilters::presetFiltersList())
      if (f.name == name) return f.filters;
    // An unknown name gives an empty list, which leaves the pixel as it was.
    return ColorFilters{};
  };
  const struct {
    const char* filter;
    QRgb in;
    QRgb out;
  } cases[] = {
      {"Walden", 0xFFFFFFFF, 0xFF9999CC},  // 255 + 10 clamps to 255 before the overlay
      {"Moon", 0xFF808080, 0xFF8A8A8A},
      {"No Filter", 0x80402010, 0x80402010},
      {"Inkwell", 0x00FF0000, 0x00363636},  // colour of a transparent pixel is kept apart from alpha
  };
  for (const auto& c : cases)
    EXPECT_EQ(applyColorMatrices(c.in, preset(c.filter)), c.out) << c.filter << std::hex << " " << c.in;

  // Half-transparent pixels are filtered on their straight colour, not the premultiplied one.
  QImage img(2, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, 0x80FFFFFF);
  img.setPixel(1, 0, 0xFF808080);
  const QImage out = applyColorMatrices(img, preset("Walden")).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(out.pixel(0, 0), 0x809999CCu);
  EXPECT_EQ(out.pixel(1, 0), applyColorMatrices(QRgb(0xFF808080), preset("Walden")));
  // An opacity matrix at the end lowers alpha only.
  EXPECT_EQ(applyColorMatrices(QRgb(0xFF204060), {opacity(0.5)}), 0x80204060u);
}
