#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "pictavo/model/configs.h"
#include "pictavo/render/filtered_image.h"
#include "pictavo/tools/filter/filter_editor_model.h"

using namespace pictavo;

namespace {

// A small photo-like picture: colour gradients with a soft square.
QImage fixturePicture(int w = 48, int h = 36) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x * y) % 256));
  QPainter p(&img);
  p.fillRect(w / 4, h / 4, w / 2, h / 2, QColor(200, 40, 90));
  return img;
}

const FilterModel& preset(const char* name) {
  for (const FilterModel& f : PresetFilters::presetFiltersList())
    if (f.name == QLatin1String(name)) return f;
  throw std::runtime_error(name);
}

int maxChannelDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  int worst = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i) {
      const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return worst;
}

}  // namespace

TEST(FilterTool, StripHoldsTheFortyThreePresetsInOrderWithTheirTexts) {
  const auto& list = PresetFilters::presetFiltersList();
  ASSERT_EQ(list.size(), 43u);
  const char* expected[] = {"No Filter", "AddictiveBlue", "AddictiveRed", "Aden", "Amaro", "Ashby", "Brannan",
                            "Brooklyn", "Charmes", "Clarendon", "Crema", "Dogpatch", "Earlybird", "1977", "Gingham",
                            "Ginza", "Hefe", "Helena", "Hudson", "Inkwell", "Juno", "Kelvin", "Lark", "Lo-Fi",
                            "Ludwig", "Maven", "Mayfair", "Moon", "Nashville", "Perpetua", "Reyes", "Rise", "Sierra",
                            "Skyline", "Slumber", "Stinson", "Sutro", "Toaster", "Valencia", "Vesper", "Walden",
                            "Willow", "X-Pro II"};
  I18nFilters texts;
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].name, QLatin1String(expected[i])) << i;
    EXPECT_EQ(texts.getFilterI18n(list[i].name), list[i].name);
  }
  EXPECT_EQ(&list.front(), &PresetFilters::none());
}

TEST(FilterTool, DoneReturnsAppliedThenPresetThenOneOpacity) {
  const ColorFilters applied = {ColorFilterAddons::sepia(0.5), ColorFilterAddons::opacity(0.7)};
  FilterEditorModel m(applied);

  // Done at once: the applied list and an opacity of 1.
  ColorFilters done = m.activeFilters();
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0], applied[0]);
  EXPECT_EQ(done[1], applied[1]);
  EXPECT_EQ(done[2], ColorFilterAddons::opacity(1));
  EXPECT_FALSE(m.sliderShown());
  EXPECT_TRUE(m.isSelected(PresetFilters::none()));

  // Moon at half strength.
  const FilterModel& moon = preset("Moon");
  m.selectFilter(moon);
  m.setFilterOpacity(filterOpacityAtStop(50));
  EXPECT_TRUE(m.sliderShown());
  done = m.activeFilters();
  ASSERT_EQ(done.size(), 2 + moon.filters.size() + 1);
  for (size_t i = 0; i < moon.filters.size(); ++i) EXPECT_EQ(done[2 + i], moon.filters[i]);
  EXPECT_EQ(done.back(), ColorFilterAddons::opacity(0.5));
  EXPECT_TRUE(m.isSelected(moon));
  EXPECT_FALSE(m.isSelected(PresetFilters::none()));

  // The strength stays when another preset is chosen, "No Filter" included.
  m.setFilterOpacity(filterOpacityAtStop(30));
  m.selectFilter(preset("Lark"));
  EXPECT_DOUBLE_EQ(m.filterOpacity(), 0.3);
  m.selectFilter(PresetFilters::none());
  EXPECT_FALSE(m.sliderShown());
  EXPECT_EQ(m.activeFilters().back(), ColorFilterAddons::opacity(0.3));
  EXPECT_EQ(m.activeFilters().size(), applied.size() + 1);
}

TEST(FilterTool, BlurSliderSnapsToStepsOfFiveHundredths) {
  EXPECT_DOUBLE_EQ(blurAtStop(0), 0);
  EXPECT_DOUBLE_EQ(blurAtStop(30), 1.5);
  EXPECT_DOUBLE_EQ(blurAtStop(100), 5);
  EXPECT_NEAR(blurAtStop(1), 0.05, 1e-12);
}

TEST(FilterTool, PreviewBlendsLikeTheRendererAtEveryStrength) {
  const QImage plain = fixturePicture();
  const ColorFilters applied = {ColorFilterAddons::sepia(0.2)};
  FilterPreviewCache cache;
  cache.setPicture(plain);
  for (const char* name : {"Moon", "Clarendon", "No Filter"}) {
    const FilterModel& f = preset(name);
    for (double strength : {0.0, 0.5, 1.0}) {
      FilterEditorModel m(applied);
      m.selectFilter(f);
      m.setFilterOpacity(strength);
      const QImage exact = filteredImage(plain, m.activeFilters(), 0);
      const QImage quick = cache.preview(applied, f, strength, 0);
      EXPECT_LE(maxChannelDifference(exact, quick), 1) << name << " at " << strength;
    }
  }
  // A strength of 0 shows the plain picture: the faded list holds the applied filters too.
  EXPECT_EQ(maxChannelDifference(cache.preview(applied, preset("Moon"), 0, 0), plain), 0);
  // The filtered picture is made once per preset.
  const QImage& first = cache.filtered(applied, preset("Moon"));
  EXPECT_EQ(cache.filtered(applied, preset("Moon")).cacheKey(), first.cacheKey());
}

TEST(FilterTool, ThumbnailsFollowTheMainPictureTurnAndFlip) {
  // Without a transform the picture covers the square unmoved.
  EXPECT_TRUE(thumbnailPlacement(QSizeF(400, 300), TransformConfigs{}).cover);

  TransformConfigs t;
  t.angle = -M_PI / 2;
  t.flipX = true;
  t.offset = QPointF(25, -50);
  t.cropRect = QRectF(0, 0, 200, 100);
  const ThumbnailPlacement p = thumbnailPlacement(QSizeF(400, 300), t);
  EXPECT_FALSE(p.cover);
  EXPECT_DOUBLE_EQ(p.k, 2);  // the crop's 2:1 beats the picture's 4:3
  EXPECT_EQ(p.offset, QPointF(4, -8));  // the offset over 400 ÷ 64
  // The picture's top-right corner of the fitted box: turned left to the top-left, then mirrored
  // back to the top-right, scaled about the centre and moved.
  const QPointF c = p.transform(64).map(QPointF(64, 0));
  EXPECT_NEAR(c.x(), 32 + 64 + 4, 1e-9);
  EXPECT_NEAR(c.y(), 32 - 64 - 8, 1e-9);

  // A neutral crop uses the picture's own aspect; an infinite product falls back to 1.
  TransformConfigs turned;
  turned.angle = M_PI;
  EXPECT_NEAR(thumbnailPlacement(QSizeF(400, 300), turned).k, 4.0 / 3, 1e-12);
  turned.scaleUser = std::numeric_limits<double>::infinity();
  EXPECT_DOUBLE_EQ(thumbnailPlacement(QSizeF(400, 300), turned).k, 1);
}
