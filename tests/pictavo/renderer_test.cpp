#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <numbers>

#include "pictavo/model/color_matrix.h"
#include "pictavo/render/filtered_image.h"
#include "pictavo/render/layer_painter.h"
#include "pictavo/render/step_renderer.h"

using namespace pictavo;

namespace {

const QSizeF kBody(800, 600);

CaptureContent content(const QImage& src, EditorStateHistory step = {}) {
  return {src, step, kBody, imageInfosFor(src.size(), step.transformConfigs, kBody)};
}

QImage filled(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

QRgb at(const QImage& img, int x, int y) { return img.convertToFormat(QImage::Format_ARGB32).pixel(x, y); }

int visibleInside(const QImage& img, QRect r) {
  int n = 0;
  const QImage a = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qAlpha(a.pixel(x, y)) > 0;
  return n;
}

}  // namespace

TEST(StepRenderer, PlainPictureAtItsOwnResolution) {
  QImage src(400, 300, QImage::Format_ARGB32);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) src.setPixel(x, y, qRgba(x & 255, y & 255, (x + y) & 255, 255));
  const QImage out = renderStep(content(src), {2000, 2000});
  ASSERT_EQ(out.size(), QSize(400, 300));
  EXPECT_EQ(out.convertToFormat(QImage::Format_ARGB32), src);  // copied exactly, not resampled
}

TEST(StepRenderer, FiltersAndBlurOfTheStep) {
  EditorStateHistory walden;
  for (const auto& f : PresetFilters::presetFiltersList())
    if (f.name == "Walden") walden.filters = f.filters;
  EXPECT_EQ(at(renderStep(content(filled(200, 100, 0xFFFFFFFF), walden), {2000, 2000}), 10, 10), 0xFF9999CCu);

  // Half black, half white: the blur softens the edge, and a flat area keeps its colour.
  // 1600 × 800 shown at 800 × 400: a blur of 3 editor units is 6 picture pixels.
  QImage halves = filled(1600, 800, 0xFF000000);
  for (int y = 0; y < 800; ++y)
    for (int x = 800; x < 1600; ++x) halves.setPixel(x, y, 0xFFFFFFFF);
  EditorStateHistory blurred;
  blurred.blur = 3;
  const QImage b = renderStep(content(halves, blurred), {2000, 2000});
  EXPECT_GT(qRed(at(b, 796, 400)), 30);
  EXPECT_LT(qRed(at(b, 804, 400)), 225);
  EXPECT_EQ(qRed(at(b, 780, 400)), 0);
  EXPECT_EQ(at(b, 0, 0), 0xFF000000u);  // edges clamped, not darkened by outside transparency
  EXPECT_EQ(at(b, 1599, 799), 0xFFFFFFFFu);
}

TEST(StepRenderer, QuarterTurnSwapsTheOutput) {
  EditorStateHistory turned;
  TransformConfigs& t = turned.transformConfigs;
  t.angle = -std::numbers::pi / 2;
  t.originalSize = {400, 200};
  t.cropRect = {0, 0, 400, 200};
  t.cropEditorScreenRatio = 760.0 / 560.0;
  QImage src = filled(400, 200, 0xFF00FF00);
  for (int y = 0; y < 200; ++y) src.setPixel(399, y, 0xFFFF0000);  // the right edge, red
  const CaptureContent c = content(src, turned);
  const QImage out = renderStep(c, {2000, 2000});
  EXPECT_LT(out.width(), out.height());
  // Turned counter-clockwise, the right edge ends on top.
  EXPECT_GT(qRed(at(out, out.width() / 2, 0)), 200);
  EXPECT_GT(qGreen(at(out, out.width() / 2, out.height() - 1)), 200);
  EXPECT_EQ(out.size(), QSize(200, 400));
}

TEST(StepRenderer, CutToTheCropCentredInTheBody) {
  // An 800 × 600 body showing a picture cropped to its centre square: the capture is that square,
  // 600 × r on a side (r = 2 picture pixels per unit), and nothing of the cut-off sides shows.
  QImage src = filled(1600, 1200, 0xFF00FF00);
  for (int y = 0; y < 1200; ++y)
    for (int x : {0, 199, 1400, 1599}) src.setPixel(x, y, 0xFFFF0000);
  EditorStateHistory cropped;
  TransformConfigs& t = cropped.transformConfigs;
  t.originalSize = {800, 600};
  t.cropRect = {100, 0, 600, 600};
  t.cropEditorScreenRatio = 800.0 / 600.0;
  const CaptureContent c = content(src, cropped);
  EXPECT_EQ(captureFrame(c, {2000, 2000}).area, QRectF(100, 0, 600, 600));
  const QImage out = renderStep(c, {2000, 2000});
  ASSERT_EQ(out.size(), QSize(1200, 1200));
  for (int x : {0, 1, 600, 1198, 1199}) {
    EXPECT_EQ(at(out, x, 600), 0xFF00FF00u) << x;
    EXPECT_EQ(at(out, x, 0), 0xFF00FF00u) << x;
  }
}

TEST(StepRenderer, LayersAreDrawnWhereTheStepPutsThem) {
  EditorStateHistory step;
  step.layers.push_back(Layer::text({.text = "Hello", .color = 0xFF000000, .background = 0xFFFFEB3B},
                                    {.offset = {-200, -100}}));
  step.layers.push_back(Layer::emoji("😀", {.offset = {200, 100}, .scale = 3}));
  PaintingLayerData stroke{PaintedModel(0xFFFF0000, false, PaintModeE::line, {{0, 20}, {80, 20}}, 1, 6), {80, 40}, 1};
  step.layers.push_back(Layer::painting(stroke, {.offset = {0, 0}, .rotation = std::numbers::pi / 2}));
  const QImage out = renderStep(content(filled(800, 600, 0x00000000), step), {2000, 2000});
  ASSERT_EQ(out.size(), QSize(800, 600));
  const QSizeF textSize = layerElementSize(step.layers[0]);
  EXPECT_GT(textSize.width(), textSize.height());
  // Inside the text's padding, left of the glyphs: its rounded background.
  EXPECT_EQ(at(out, int(200 - textSize.width() / 2 + 4), 200), 0xFFFFEB3Bu);
  EXPECT_EQ(qAlpha(at(out, int(200 - textSize.width() / 2 - 3), 200)), 0);
  EXPECT_GT(visibleInside(out, QRect(590, 390, 20, 20)), 100);  // the emoji
  // The stroke turned a quarter: vertical through the centre, not horizontal.
  EXPECT_EQ(at(out, 400, 330), 0xFFFF0000u);
  EXPECT_EQ(qAlpha(at(out, 370, 300)), 0);
  EXPECT_EQ(visibleInside(out, QRect(0, 0, 100, 100)), 0);
}

TEST(StepRenderer, CappedToTheLargestOutput) {
  const CaptureContent c = content(filled(4000, 3000, 0xFF123456));
  EXPECT_TRUE(isOutputSizeTooLarge(c.infos, {2000, 2000}));
  EXPECT_FALSE(isOutputSizeTooLarge(imageInfosFor({2000, 2000}, {}, kBody), {2000, 2000}));
  EXPECT_EQ(captureFrame(c, {2000, 2000}).pixels, QSize(2000, 1500));
  EXPECT_EQ(captureFrame(content(filled(2000, 2000, 0)), {2000, 2000}).pixels, QSize(2000, 2000));
}

TEST(StepRenderer, APictureShownFarLargerKeepsItsPixelsSharp) {
  // The editor's screen draws a 2 × 1 picture across a 200-wide body: two flat halves, no blend.
  QImage two(2, 1, QImage::Format_ARGB32);
  two.setPixel(0, 0, 0xFF000000);
  two.setPixel(1, 0, 0xFFFFFFFF);
  const QSizeF body(200, 100);
  const CaptureContent c{two, {}, body, imageInfosFor(two.size(), {}, body)};
  QImage screen(200, 100, QImage::Format_ARGB32_Premultiplied);
  screen.fill(Qt::transparent);
  QPainter p(&screen);
  paintStepPicture(p, c, QTransform());
  p.end();
  for (int x : {0, 60, 99}) EXPECT_EQ(at(screen, x, 50), 0xFF000000u) << x;
  for (int x : {100, 140, 199}) EXPECT_EQ(at(screen, x, 50), 0xFFFFFFFFu) << x;
}

TEST(LayerPainter, EmojiWithAVariationSelectorDrawsAsOnePicture) {
  // The selector is not in the emoji font: left in, it splits the rainbow flag into a white flag and
  // a rainbow, and shows the keycap as a plain "#".
  const struct {
    const char16_t* stored;
    const char16_t* drawn;
  } cases[] = {{u"\U0001F3F3\uFE0F\u200D\U0001F308", u"\U0001F3F3\u200D\U0001F308"},
               {u"#\uFE0F\u20E3", u"#\u20E3"},
               {u"\u2764\uFE0F", u"\u2764"}};
  LayerInit twice;
  twice.scale = 2;
  const Layer one = Layer::emoji(QString::fromUtf16(u"\U0001F600"), twice);
  for (const auto& c : cases) {
    const Layer stored = Layer::emoji(QString::fromUtf16(c.stored), twice);
    const Layer drawn = Layer::emoji(QString::fromUtf16(c.drawn), twice);
    EXPECT_EQ(emojiDrawText(stored.emojiData()->emoji), QString::fromUtf16(c.drawn));
    EXPECT_EQ(layerElementSize(stored), layerElementSize(drawn));
    EXPECT_NEAR(layerElementSize(stored).width(), layerElementSize(one).width(), 0.5);
    QImage a(layerElementSize(stored).toSize(), QImage::Format_ARGB32_Premultiplied), b = a;
    a.fill(Qt::transparent);
    b.fill(Qt::transparent);
    QPainter pa(&a), pb(&b);
    paintLayerContent(pa, stored);
    paintLayerContent(pb, drawn);
    pa.end();
    pb.end();
    EXPECT_EQ(a, b);
  }
}
