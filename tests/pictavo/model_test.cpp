/*
 * Checks the model code beneath the editors: ids and debouncing, configuration defaults, transform
 * values, the moving of layers between transforms, image measurements, file loading and crop
 * geometry. Most tests build a TransformConfigs, pass it to a calculation and compare the result
 * with numbers worked out by hand. Angles are in radians, and a negative quarter turn takes the
 * right side to the top. The layer tests also require that inputs stay unchanged and that copies
 * keep their id under a new key.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "pictavo/model/configs.h"
#include "pictavo/model/crop_shade.h"
#include "pictavo/model/editor_image.h"
#include "pictavo/model/layer_transform.h"
#include "pictavo/model/transformed_content.h"
#include "pictavo/model/unique_id.h"
#include "time/virtual_scheduler.h"

using namespace pictavo;
constexpr double pi = std::numbers::pi;

// The first eight characters are the time in seconds, written in base 36. The loop may run across
// a second boundary, so the number of prefixes is bounded by the seconds elapsed rather than fixed
// at one.
TEST(UniqueId, TenThousandInOneSecondAreDistinctAndShareTheTimePrefix) {
  const qint64 before = QDateTime::currentMSecsSinceEpoch() / 1000;
  QSet<QString> ids;
  QSet<QString> prefixes;
  for (int i = 0; i < 10000; ++i) {
    const QString id = generateUniqueId();
    ASSERT_EQ(id.size(), 28);
    ids.insert(id);
    prefixes.insert(id.left(8));
  }
  const qint64 after = QDateTime::currentMSecsSinceEpoch() / 1000;
  EXPECT_EQ(ids.size(), 10000);
  EXPECT_LE(prefixes.size(), after - before + 1);
  bool ok = false;
  EXPECT_GE(prefixes.values().first().toLongLong(&ok, 36), before);
  EXPECT_TRUE(ok);
}

TEST(UniqueId, DebounceRunsOnlyTheLastCallAfterItsDelay) {
  VirtualScheduler s;
  Debounce debounce(100, s);
  QStringList ran;
  debounce([&] { ran << "first"; });
  s.advance(60);
  debounce([&] { ran << "second"; });
  // The time is now 159. The first call would have run at 100, and the second, made at 60, is due
  // at 160.
  s.advance(99);
  EXPECT_TRUE(ran.isEmpty());
  s.advance(1);
  EXPECT_EQ(ran, QStringList{"second"});
  debounce([&] { ran << "third"; });
  // Disposing drops the pending call, so moving the time far past its delay runs nothing.
  debounce.dispose();
  s.advance(500);
  EXPECT_EQ(ran.size(), 1);
}

TEST(Configs, AppValuesAndFilterTexts) {
  const PictavoConfigs c;
  EXPECT_EQ(c.stateHistoryConfigs.stateHistoryLimit, 1000);
  EXPECT_EQ(c.imageGenerationConfigs.maxOutputSize, QSize(2000, 2000));
  EXPECT_EQ(c.imageGenerationConfigs.outputFormat, OutputFormat::png);
  EXPECT_EQ(c.cropRotateEditorConfigs.aspectRatios.size(), 7);
  EXPECT_EQ(c.i18n.various.closeEditorWarningTitle, QStringLiteral("关闭图片编辑器？"));
  EXPECT_FALSE(c.stickerEditorConfigs.has_value());
  EXPECT_EQ(presetFilterNames().size(), 43);
  EXPECT_EQ(c.i18n.filterEditor.filters.getFilterI18n("X-Pro II"), "X-Pro II");
  // A name without a translation is returned as it was given.
  EXPECT_EQ(c.i18n.filterEditor.filters.getFilterI18n("Unknown one"), "Unknown one");
  EXPECT_EQ(toString(PaintModeE::eraser), "PaintModeE.eraser");
  EXPECT_EQ(toString(LayerBackgroundMode::onlyColor), "LayerBackgroundMode.onlyColor");
}

// Angles are matched to quarter turns after rounding to three decimals, and whole turns are
// dropped. So -pi/2 + 1e-5 still counts as left, and 5 * pi / 2 is the same as pi / 2. An angle
// that matches no quarter, such as 0.1 or pi / 2 + 0.01, falls back to top.
TEST(RotateAngleSide, QuarterTurnsAtThreeDecimals) {
  const struct {
    double angle;
    RotateAngleSide side;
  } cases[] = {{0, RotateAngleSide::top},           {-pi / 2, RotateAngleSide::left},
               {-pi, RotateAngleSide::bottom},      {-3 * pi / 2, RotateAngleSide::right},
               {-2 * pi, RotateAngleSide::top},     {pi / 2, RotateAngleSide::right},
               {0.1, RotateAngleSide::top},         {2 * pi, RotateAngleSide::top},
               {4 * pi, RotateAngleSide::top},      {5 * pi / 2, RotateAngleSide::right},
               {-pi / 2 + 1e-5, RotateAngleSide::left}, {pi / 2 + 0.01, RotateAngleSide::top}};
  for (const auto& c : cases) EXPECT_EQ(getRotateAngleSide(c.angle), c.side) << c.angle;
}

// Each change moves one field away from its neutral value, so a field left out of isEmpty would
// show up by its index. An aspect ratio of 0 counts as a change too.
TEST(TransformConfigs, EmptyOnlyWithEveryNeutralValue) {
  EXPECT_TRUE(TransformConfigs::empty().isEmpty());
  const std::function<void(TransformConfigs&)> changes[] = {
      [](TransformConfigs& t) { t.aspectRatio = 0; },
      [](TransformConfigs& t) { t.offset = {0, 1}; },
      [](TransformConfigs& t) { t.angle = -pi / 2; },
      [](TransformConfigs& t) { t.flipY = true; },
      [](TransformConfigs& t) { t.scaleUser = 1.5; },
      [](TransformConfigs& t) { t.cropRect.setRight(10); },
      [](TransformConfigs& t) { t.originalSize = {100, 100}; },
      [](TransformConfigs& t) { t.cropEditorScreenRatio = 1.2; },
      [](TransformConfigs& t) { t.scaleRotation = NAN; },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    TransformConfigs t;
    changes[i](t);
    EXPECT_FALSE(t.isEmpty()) << i;
    EXPECT_TRUE(t.isNotEmpty()) << i;
    const TransformConfigs copy = t;
    EXPECT_EQ(copy.sameAs(t), !std::isnan(t.scaleRotation)) << i;  // NaN never equals itself
  }
  // Exact, not fuzzy: the screen's picture cache must see the smallest change of a crop.
  TransformConfigs a, b;
  a.cropRect = {0, 0, 400, 300};
  b.cropRect = {0, 0, 400, 300.000001};
  EXPECT_FALSE(a.sameAs(b));
  TransformConfigs turned;
  // Odd quarter turns count here, since they swap width and height; a half turn does not.
  turned.angle = -pi / 2;
  EXPECT_TRUE(turned.is90DegRotated());
  turned.angle = -pi;
  EXPECT_FALSE(turned.is90DegRotated());
}

TEST(TransformHelper, ScaleBetweenBodies) {
  // A first size without width gives the neutral scale 1 instead of a division by zero.
  EXPECT_EQ((TransformHelper{{0, 600}, {400, 300}, {800, 600}, {}}.scale()), 1);
  EXPECT_EQ((TransformHelper{{800, 600}, {800, 600}, {800, 600}, {}}.scale()), 1);
  // A sub-editor body half as wide: the layers shrink to half.
  EXPECT_DOUBLE_EQ((TransformHelper{{800, 600}, {800, 600}, {400, 300}, {}}.scale()), 0.5);
}

namespace {

// The defaults give the layer a rotation and a scale that are not neutral, so a calculation that
// drops either one is noticed.
Layer emojiAt(QPointF offset, double rotation = 0.3, double scale = 2) {
  return Layer::emoji("😀", {.offset = offset, .rotation = rotation, .scale = scale});
}

Layer strokeLayer() {
  PaintingLayerData d{PaintedModel(0xFF00FF00, false, PaintModeE::line, {{0, 0}, {10, 10}}, 1, 4), {10, 10}, 1};
  return Layer::painting(d, {.offset = {5, 6}});
}

}  // namespace

TEST(LayerTransformGenerator, EqualTransformsKeepEveryLayer) {
  TransformConfigs t;
  t.angle = -pi / 2;
  t.flipX = true;
  t.originalSize = {300, 200};
  t.cropRect = {0, 0, 300, 200};
  const LayerList layers = {emojiAt({10, -20}), strokeLayer()};
  // Source and target are the same transform, so nothing may move even though it is turned and
  // flipped. The results are still new copies: layer keys differ, and a painting's item gets its
  // own id while its points stay equal.
  const LayerTransformGenerator g(t, layers, t, false, 1);
  ASSERT_EQ(g.updatedLayers.size(), 2u);
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& a = layers[i];
    const Layer& b = g.updatedLayers[i];
    EXPECT_EQ(a.id, b.id);
    EXPECT_NE(a.key, b.key);
    EXPECT_DOUBLE_EQ(a.rotation, b.rotation);
    EXPECT_NEAR(a.offset.x(), b.offset.x(), 1e-12);
    EXPECT_NEAR(a.offset.y(), b.offset.y(), 1e-12);
    EXPECT_DOUBLE_EQ(a.scale, b.scale);
    EXPECT_EQ(a.flipX, b.flipX);
    EXPECT_EQ(a.flipY, b.flipY);
  }
  EXPECT_NE(layers[1].paintingData()->item.id, g.updatedLayers[1].paintingData()->item.id);
  EXPECT_EQ(layers[1].paintingData()->item.offsets, g.updatedLayers[1].paintingData()->item.offsets);
}

TEST(LayerTransformGenerator, QuarterTurnAndFlipWhileTurned) {
  TransformConfigs turned;
  turned.angle = -pi / 2;
  const LayerList layers = {emojiAt({10, -20}, 0.3)};
  const LayerTransformGenerator g(TransformConfigs::empty(), layers, turned, false, 1);
  const Layer& l = g.updatedLayers[0];
  EXPECT_NEAR(l.rotation, 0.3 - pi / 2, 1e-12);
  EXPECT_NEAR(l.offset.x(), -20, 1e-9);  // (x, y) → (y, −x)
  EXPECT_NEAR(l.offset.y(), -10, 1e-9);
  EXPECT_EQ(layers[0].offset, QPointF(10, -20));  // the input is untouched

  TransformConfigs flipped = turned;
  flipped.flipX = true;
  // Both transforms are turned, so the flip is the one difference. A quarter turn swaps the axes:
  // flipX becomes a vertical mirror of the layer, and its y goes from -20 to 20 about the centre.
  const LayerTransformGenerator f(turned, layers, flipped, false, 1);
  EXPECT_TRUE(f.updatedLayers[0].flipY);
  EXPECT_FALSE(f.updatedLayers[0].flipX);
  EXPECT_NEAR(f.updatedLayers[0].offset.y(), 20, 1e-9);
}

TEST(LayerTransformGenerator, BackToTheRawLayersKeepsEveryLayersPlace) {
  // Into a transform and back out again (the crop tool's untransformed preview): every layer lands
  // where it was, for every quarter turn, flip, zoom and shift (a rotation zoom only when turned,
  // as the crop tool makes it). Compared as placements, since two flips equal a half turn.
  const Layer layer = emojiAt({30, -12}, 0.4, 1.3);
  // Mapping corners of a 10 x 6 element compares what is seen instead of the fields, which may
  // differ for the same placement. Three corners that are not in line determine an affine map
  // completely.
  const QTransform before = layerElementTransform(layer, {0, 0}, {10, 6});
  for (int quarters = 0; quarters < 4; ++quarters)
    for (int flips = 0; flips < 4; ++flips)
      for (double zoom : {1.0, 2.0})
        for (double rotationZoom : quarters % 2 ? std::vector{1.0, 1.5} : std::vector{1.0})
          for (QPointF shift : {QPointF(0, 0), QPointF(7, -3)}) {
            // The loops make 96 combinations: 64 for odd quarters, which try two rotation zooms,
            // and 32 for even ones.
            TransformConfigs t;
            t.angle = -quarters * pi / 2;
            // The two low bits of flips switch the axes independently: 0 is none, 1 is x, 2 is y
            // and 3 is both.
            t.flipX = flips & 1;
            t.flipY = flips & 2;
            t.scaleUser = zoom;
            t.scaleRotation = rotationZoom;
            t.offset = shift;
            const LayerTransformGenerator into(TransformConfigs::empty(), {layer}, t, false, 1);
            // The way back starts from the moved layers and sets the fourth argument, which is
            // false on the way in.
            const LayerTransformGenerator back(t, into.updatedLayers, TransformConfigs::empty(), true, 1);
            const QTransform after = layerElementTransform(back.updatedLayers[0], {0, 0}, {10, 6});
            for (QPointF corner : {QPointF(0, 0), QPointF(10, 0), QPointF(0, 6)}) {
              const QPointF d = after.map(corner) - before.map(corner);
              EXPECT_LT(std::hypot(d.x(), d.y()), 1e-9)
                  << quarters << " quarters, flips " << flips << ", zoom " << zoom << "/" << rotationZoom
                  << ", shift " << shift.x();
            }
          }
}

TEST(ImageInfos, MeasuresForTheTransform) {
  // The picture is fitted inside the body, so the larger ratio wins: 4000 / 800 = 5 and 3000 / 500
  // = 6 give 6, and 4000 / 6 = 666.667.
  const ImageInfos plain = imageInfosFor({4000, 3000}, TransformConfigs::empty(), {800, 500});
  EXPECT_DOUBLE_EQ(plain.pixelRatio, 6);
  EXPECT_NEAR(plain.renderedSize.width(), 666.667, 1e-3);
  EXPECT_DOUBLE_EQ(plain.renderedSize.height(), 500);
  EXPECT_EQ(plain.rawSize, QSizeF(4000, 3000));
  EXPECT_EQ(plain.cropRectSize, plain.renderedSize);
  EXPECT_FALSE(plain.isRotated);

  TransformConfigs turned;
  turned.angle = pi / 2;
  turned.cropRect = {0, 0, 375, 500};
  // For a quarter turn the body's sides are swapped before fitting: 4000 / 500 = 8 and 3000 / 800
  // = 3.75 give 8. The rendered size is stated before the turn, 500 x 375, while the crop size is
  // taken as it stands.
  const ImageInfos t = imageInfosFor({4000, 3000}, turned, {800, 500});
  EXPECT_DOUBLE_EQ(t.pixelRatio, 8);
  EXPECT_DOUBLE_EQ(t.renderedSize.width(), 500);
  EXPECT_DOUBLE_EQ(t.renderedSize.height(), 375);
  EXPECT_EQ(t.cropRectSize, QSizeF(375, 500));
  EXPECT_TRUE(t.isRotated);
}

TEST(EditorImage, FileIsReadOnceWhenKeptAndFailuresNameThePath) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.png");
  QImage img(30, 20, QImage::Format_ARGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(path));

  EditorImage kept{std::nullopt, path, {}};
  // Passing true stores the bytes in the object and turns its type into memory, so later calls no
  // longer depend on the path.
  const QByteArray first = kept.safeByteArray(true);
  QFile::remove(path);
  EXPECT_EQ(kept.safeByteArray(true), first);  // served from memory: the file is gone
  EXPECT_EQ(kept.type(), EditorImageType::memory);
  EXPECT_EQ(decodeImageInfos(first, {}, {60, 60}).rawSize, QSizeF(30, 20));

  // A fresh object holds no bytes, so it has to go to the file that has just been removed.
  EditorImage unmounted{std::nullopt, path, {}};
  try {
    unmounted.safeByteArray(false);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), "Failed to read file: " + path);
  }
  EXPECT_THROW(decodeImageInfos("not a picture", {}, {60, 60}), std::runtime_error);
}

TEST(CropShade, ClearRectangleAndClip) {
  CropLayerPainter shade{2, false, 0xFF000000, 0.5};
  // Ratio 2 across a width of 300 gives a height of 150, centred at (300 - 150) / 2 = 75. A
  // quarter turn swaps the two directions.
  EXPECT_EQ(shade.innerRect({300, 300}), QRectF(0, 75, 300, 150));
  shade.isQuarterTurned = true;
  EXPECT_EQ(shade.innerRect({300, 300}), QRectF(75, 0, 150, 300));

  // Ratio 0 and opacity 0 draw nothing.
  for (CropLayerPainter none : {CropLayerPainter{0, false, 0xFF000000, 0.5}, CropLayerPainter{2, false, 0xFF000000, 0}}) {
    QImage img(30, 30, QImage::Format_ARGB32_Premultiplied);
    // Starting from fully transparent pixels makes even a faint shade visible as a value other
    // than 0.
    img.fill(0);
    QPainter p(&img);
    none.paint(p, {30, 30});
    p.end();
    EXPECT_EQ(img.pixel(0, 0), 0u);
  }

  TransformConfigs t;
  t.cropRect = {17, 33, 200, 100};
  // The clip uses the crop's size and ignores its position (17, 33): it is centred, with left (400
  // - 200) / 2 = 100 and top (400 - 100) / 2 = 150. CutOutsideArea is given a pointer, so t must
  // outlive it.
  EXPECT_EQ(CutOutsideArea{&t}.getClip({400, 400}), QRectF(QPointF(100, 150), QPointF(300, 250)));
}

TEST(TransformedContent, NeutralTransformIsTheSpaceItself) {
  const auto g = transformedContentGeometry({640, 480}, TransformConfigs::empty());
  EXPECT_EQ(transformedContentFitFactor({640, 480}, TransformConfigs::empty()), 1);
  EXPECT_EQ(g.box, QSizeF(640, 480));
  EXPECT_TRUE(g.boxToSpace.isIdentity());
  EXPECT_FALSE(g.clipped);
}

TEST(TransformedContent, TurnedCropIsFittedAndClipped) {
  // A 400 × 200 layout turned a quarter and cropped to its left half, shown in a 100 × 200 space.
  TransformConfigs t;
  t.originalSize = {400, 200};
  t.cropRect = {0, 0, 200, 200};
  t.angle = -pi / 2;
  t.cropEditorScreenRatio = 1;
  const auto g = transformedContentGeometry({100, 200}, t);
  EXPECT_TRUE(g.clipped);
  // The box centre stays at the space centre; the turn maps the box's right edge to its top.
  const QPointF centre = g.boxToSpace.map(QPointF(200, 100));
  EXPECT_NEAR(centre.x(), 50, 1e-9);
  EXPECT_NEAR(centre.y(), 100, 1e-9);
  // This point lies 100 to the right of the box centre. Its distance above the space centre is
  // left open, so the check covers the direction of the turn and not the fit factor.
  const QPointF right = g.boxToSpace.map(QPointF(300, 100));
  EXPECT_NEAR(right.x(), 50, 1e-9);
  EXPECT_LT(right.y(), 100);
}
