#include <QWidget>

#include <limits>
#include <lzo/lzo1x.h>

#include "entities/template_layers.h"
#include "services/template_service.h"
#include "services/worker_pool.h"
#include "template_fixture.h"
#include "utils/bitmap_encoder.h"
#include "utils/bin_data.h"
#include "utils/image_bin.h"
#include "widgets/template_painter.h"

namespace {

using TemplateRender = TemplateFixture;

// The bounding box of the pixels with any alpha.
QRect opaqueBounds(const QImage& img) {
  QRect r;
  const QImage rgba = img.convertToFormat(QImage::Format_RGBA8888);
  for (int y = 0; y < rgba.height(); ++y)
    for (int x = 0; x < rgba.width(); ++x)
      if (rgba.constScanLine(y)[4 * x + 3]) r |= QRect(x, y, 1, 1);
  return r;
}

TEST_F(TemplateRender, LayersOfTheBuiltInsAreFullSizeOnePerBlock) {
  TemplateService s;
  QCoro::waitFor(s.initialSystemTemplate());
  for (const TemplateConstPtr& t : s.systemTemplates) {
    SCOPED_TRACE(t->id.toStdString());
    const QList<QImage> layers = t->convertToImageList();
    ASSERT_EQ(layers.size(), t->blocks.size() + 1);
    for (const QImage& l : layers) {
      EXPECT_EQ(l.size(), QSize(t->width, t->height));
      EXPECT_EQ(l.format(), QImage::Format_RGBA8888);
      EXPECT_EQ(l.devicePixelRatio(), 1.0);
    }
    for (int i = 0; i < t->blocks.size(); ++i) EXPECT_FALSE(opaqueBounds(layers[i + 1]).isEmpty()) << i;
  }
}

TEST_F(TemplateRender, StoredSizesNoPanelHasAreRefusedBeforeDrawing) {
  for (QSize size : {QSize(0, 480), QSize(800, -1), QSize(100000, 480)}) {
    Template t("t", size.width(), size.height(), 1);
    EXPECT_THROW(t.convertToImageList(), std::invalid_argument) << size.width() << "x" << size.height();
  }
}

TEST_F(TemplateRender, BackgroundLayerIsClearWithoutColourOrPicture) {
  Template t("t", 296, 152, 1);
  t.backgroundColor.set(std::nullopt);
  EXPECT_TRUE(opaqueBounds(t.backgroundConvertToImage()).isEmpty());
  t.backgroundImage.set(QString("/no/such/picture.png"));  // the placeholder covers the box
  EXPECT_EQ(opaqueBounds(t.backgroundConvertToImage()), QRect(0, 0, 296, 152));
}

TEST_F(TemplateRender, AlphaCutAtItsThresholds) {
  EXPECT_EQ(TemplateLayers::alphaThreshold(14), 70);
  EXPECT_EQ(TemplateLayers::alphaThreshold(14.5), 110);
  QImage layer(4, 1, QImage::Format_RGBA8888);
  const uchar alphas[] = {69, 70, 109, 110};
  for (int x = 0; x < 4; ++x) {
    uchar* p = layer.scanLine(0) + 4 * x;
    p[0] = 10; p[1] = 20; p[2] = 30; p[3] = alphas[x];
  }
  QImage small = layer, large = layer;
  TemplateLayers::alphaCut(small, 70);
  TemplateLayers::alphaCut(large, 110);
  const uchar wantSmall[] = {0, 255, 255, 255}, wantLarge[] = {0, 0, 0, 255};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(small.constScanLine(0)[4 * x + 3], wantSmall[x]) << x;
    EXPECT_EQ(large.constScanLine(0)[4 * x + 3], wantLarge[x]) << x;
    EXPECT_EQ(small.constScanLine(0)[4 * x], 10);
  }
  // A rendered text layer holds only clear and opaque pixels.
  TextBlock text(KeyValueForm("k", BlockType::text, "会议 Meeting"), QSizeF(200, 60));
  text.fontSize.set(12.0);
  const QImage l = TemplateLayers::blockLayer(text, QSize(300, 200));
  int partial = 0, opaque = 0;
  for (int y = 0; y < l.height(); ++y)
    for (int x = 0; x < l.width(); ++x) {
      const uchar a = l.constScanLine(y)[4 * x + 3];
      partial += a != 0 && a != 255;
      opaque += a == 255;
    }
  EXPECT_EQ(partial, 0);
  EXPECT_GT(opaque, 20);
  EXPECT_TRUE(QRect(108, 108, 184, 44).contains(opaqueBounds(l)));  // inside the padded box at (100, 100)
}

// The passes over whole layers take clear pixels two at a time: each pixel's result must still be its
// own, whatever its neighbour and on an odd width's last pixel.
TEST_F(TemplateRender, CutAndCompositingTreatEachPixelAlone) {
  const QList<QRgb> pixels = {qRgba(0, 0, 0, 0),    qRgba(200, 10, 10, 120), qRgba(0, 0, 0, 0), qRgba(9, 9, 9, 0),
                              qRgba(0, 0, 0, 0),    qRgba(0, 0, 0, 0),       qRgba(1, 2, 3, 255), qRgba(50, 60, 70, 69),
                              qRgba(0, 0, 0, 0)};
  auto row = [](const QList<QRgb>& values) {
    QImage img(int(values.size()), 1, QImage::Format_RGBA8888);
    for (int x = 0; x < values.size(); ++x) {
      uchar* p = img.scanLine(0) + 4 * x;
      p[0] = uchar(qRed(values[x])), p[1] = uchar(qGreen(values[x])), p[2] = uchar(qBlue(values[x])), p[3] = uchar(qAlpha(values[x]));
    }
    return img;
  };
  auto bytes = [](const QImage& img, int x) { return QByteArray(reinterpret_cast<const char*>(img.constScanLine(0) + 4 * x), 4); };
  for (int width : {9, 8, 1}) {
    const QList<QRgb> top = pixels.mid(0, width);
    QImage cut = row(top);
    TemplateLayers::alphaCut(cut, 70);
    QImage below = row(QList<QRgb>(width, qRgba(30, 40, 50, 200)));
    compositeOnto(below, row(top));
    for (int x = 0; x < width; ++x) {
      QImage one = row({top[x]});
      TemplateLayers::alphaCut(one, 70);
      EXPECT_EQ(bytes(cut, x), bytes(one, 0)) << width << " " << x;
      QImage under = row({qRgba(30, 40, 50, 200)});
      compositeOnto(under, row({top[x]}));
      EXPECT_EQ(bytes(below, x), bytes(under, 0)) << width << " " << x;
    }
  }
}

// A text block's layer at (x, y) in a canvas with room around it.
QImage textLayer(const QString& text, const QString& family, double fontSize, QSizeF box, QPointF at = {20, 20}) {
  TextBlock b(KeyValueForm("k", BlockType::text, text), box);
  b.fontFamily.set(FontFamily{family, family, true, std::nullopt});
  b.fontSize.set(fontSize);
  b.textAlign.set(TextAlign::center);
  b.x.set(at.x());
  b.y.set(at.y());
  return TemplateLayers::blockLayer(b, QSize(int(at.x() + box.width()) + 40, int(at.y() + box.height()) + 40));
}

// The designs assume line boxes one em tall; the installed substitutes are taller, and their text
// must still sit whole inside a box barely taller than the font size.
TEST_F(TemplateRender, TextOfTallerSubstituteFacesSitsWholeInItsBox) {
  struct Case {
    const char* text;
    const char* family;
    double fontSize;
    QSizeF box;
  };
  const Case cases[] = {
      {"35", "方正魏碑", 70, {112, 75}},
      {"13", "方正魏碑", 60, {88, 66}},
      {"党员示范岗位", "魏碑", 100, {649, 109}},
      {"会议", "黑体", 40, {200, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QPoint at(20, 20);
    const QRect box(at, c.box.toSize());
    const QRect ink = opaqueBounds(textLayer(QString::fromUtf8(c.text), QString::fromUtf8(c.family), c.fontSize, c.box, at));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(box.contains(ink)) << ink.top() << ".." << ink.bottom();
    // Not cut at the bottom: the glyphs end above the box's last row, and are whole (over half
    // an em tall) with their lower part in the box's lower third.
    EXPECT_LT(ink.bottom(), box.bottom()) << ink.bottom();
    EXPECT_GT(ink.height(), c.fontSize / 2);
    EXPECT_GE(ink.bottom(), box.top() + box.height() * 2 / 3);
    EXPECT_GT(ink.top(), box.top());
  }
}

TEST_F(TemplateRender, WrappedLinesOfTallerFacesAreOneEmApart) {
  // One glyph per line: the ink of each line starts one em below the one before.
  const double em = 40;
  const QImage l = textLayer(QString::fromUtf8("国\n国\n国"), QString::fromUtf8("宋体"), em, {80, 200});
  QList<int> starts;
  bool inkAbove = false;
  for (int y = 0; y < l.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < l.width() && !ink; ++x) ink = l.constScanLine(y)[4 * x + 3] != 0;
    if (ink && !inkAbove) starts << y;
    inkAbove = ink;
  }
  ASSERT_EQ(starts.size(), 3);
  EXPECT_NEAR(starts[1] - starts[0], em, 1);
  EXPECT_NEAR(starts[2] - starts[1], em, 1);
}

// What the built-in designs show is not cut at the foot of its box.
TEST_F(TemplateRender, BuiltInTextIsNotCutAtTheFootOfItsBox) {
  TemplateService s;
  QCoro::waitFor(s.initialSystemTemplate());
  for (const TemplateConstPtr& t : s.systemTemplates)
    for (const BlockPtr& b : t->blocks) {
      if (b->type() != BlockType::text || b->rotation() != 0) continue;
      const QRect ink = opaqueBounds(TemplateLayers::blockLayer(*b, QSize(t->width, t->height)));
      const QRectF box(QPointF(b->x(), b->y()), b->size());
      SCOPED_TRACE((t->name() + " " + b->keyValueForm.value->value()).toStdString());
      EXPECT_LE(ink.bottom() + 2, box.bottom()) << ink.bottom() << " box " << box.bottom();
      EXPECT_GT(ink.top(), box.top()) << ink.top();
    }
}

TEST_F(TemplateRender, QrSymbolSitsFivePixelsInsideTheBlock) {
  struct Case {
    QSizeF size;
    QPointF at;
    double rotation;
    QRect bounds;  // where the symbol's margin box lies; light modules are clear so check inside it
  };
  const Case cases[] = {
      {{200, 200}, {300, 129}, 0, QRect(305, 134, 190, 190)},
      {{100, 100}, {100, 100}, M_PI / 2, QRect(105, 105, 90, 90)},
      {{200, 100}, {10, 10}, 0, QRect(15, 15, 190, 190)},
  };
  for (const Case& c : cases) {
    QrCodeBlock b(KeyValueForm("k", BlockType::qrCode, "A4C138F0112B"), c.size);
    b.x.set(c.at.x());
    b.y.set(c.at.y());
    b.rotation.set(c.rotation);
    const QImage layer = TemplateLayers::qrLayer(b, QSize(800, 480));
    const QRect drawn = opaqueBounds(layer);
    EXPECT_TRUE(c.bounds.contains(drawn)) << drawn.x() << "," << drawn.y() << " " << drawn.width();
    // Modules start one module in: the dark area is nearly the whole box less its margin.
    EXPECT_GT(drawn.width(), c.bounds.width() * 8 / 10);
  }
  // A quarter turn gives the unturned symbol turned clockwise, in the same square.
  QrCodeBlock flat(KeyValueForm("k", BlockType::qrCode, "turn me"), QSizeF(100, 100));
  QrCodeBlock turned(KeyValueForm("k", BlockType::qrCode, "turn me"), QSizeF(100, 100));
  turned.rotation.set(M_PI / 2);
  const QRect square(105, 105, 90, 90);
  const QImage a = TemplateLayers::qrLayer(flat, QSize(300, 300)).copy(square);
  const QImage b = TemplateLayers::qrLayer(turned, QSize(300, 300)).copy(square);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_RGBA8888), b);
}

TEST_F(TemplateRender, QrContentTooLongFailsTheLayersButNotThePreview) {
  Template t("t", 296, 152, 1);
  t.backgroundColor.set(std::nullopt);
  t.blocks.append(std::make_shared<QrCodeBlock>(KeyValueForm("k", BlockType::qrCode, QString(4000, 'x')), QSizeF(100, 100)));
  t.blocks[0]->y.set(20.0);
  EXPECT_THROW(t.convertToImageList(), std::exception);
  EXPECT_EQ(opaqueBounds(t.toImage()), QRect(100, 20, 100, 100));  // the placeholder stands in on screen
}

// The editor's resize and the stored map allow a block far larger than its template: only the part of
// the symbol on the canvas is drawn. A 60000-pixel block has modules of about 2600 pixels, so a
// 296 x 152 canvas sees a single module of it.
TEST_F(TemplateRender, HugeQrBlockDrawsOnlyThePartOnTheCanvas) {
  const QRgb ink = 0xFF204080;
  struct Case {
    const char* what;
    double at, rotation;
    int opaque;  // pixels with any alpha: all, none, or -1 for "a layer at all"
  } cases[] = {
      {"the finder's dark corner module fills the canvas", -3005, 0, 296 * 152},
      {"its light ring leaves the canvas clear", -6005, 0, 0},
      {"the margin leaves it clear", 10, 0, 0},
      {"turned", -30000, 0.5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QrCodeBlock b(KeyValueForm("k", BlockType::qrCode, "A4C138F0112B"), QSizeF(60000, 60000));
    b.color.set(ink);
    b.x.set(c.at);
    b.y.set(c.at);
    b.rotation.set(c.rotation);
    const QImage layer = TemplateLayers::qrLayer(b, QSize(296, 152));
    ASSERT_EQ(layer.size(), QSize(296, 152));
    ASSERT_EQ(layer.format(), QImage::Format_RGBA8888);
    int opaque = 0;
    for (int y = 0; y < 152; ++y)
      for (int x = 0; x < 296; ++x) opaque += qAlpha(layer.pixel(x, y)) != 0;
    if (c.opaque >= 0) {
      EXPECT_EQ(opaque, c.opaque);
    }
    if (c.opaque > 0) {
      EXPECT_EQ(layer.pixel(150, 70), ink);
    }
  }
  // Geometry whose placement no integer holds is an undrawable block.
  for (double bad : {1e300, std::numeric_limits<double>::quiet_NaN()}) {
    QrCodeBlock b(KeyValueForm("k", BlockType::qrCode, "x"), QSizeF(bad, 100));
    EXPECT_THROW(TemplateLayers::qrLayer(b, QSize(296, 152)), std::invalid_argument);
  }
}

TEST_F(TemplateRender, LayersAreCompositedAsTheyAreDrawn) {
  // What the worker gets is the picture it would make of the whole list.
  Template t("t", 296, 152, 1);
  t.backgroundColor.set(0x80FFFFFF);  // half-transparent: every "over" counts
  auto text = std::make_shared<TextBlock>(KeyValueForm("k", BlockType::text, "会议 42"), QSizeF(200, 60));
  auto qr = std::make_shared<QrCodeBlock>(KeyValueForm("k", BlockType::qrCode, "seat 12"), QSizeF(120, 120));
  qr->x.set(150.0);
  qr->rotation.set(0.3);
  auto image = std::make_shared<ImageBlock>(QString("/no/such/picture.png"), QSizeF(100, 80));  // the placeholder
  image->x.set(100.0);
  image->y.set(50.0);
  auto over = std::make_shared<TextBlock>(KeyValueForm("k", BlockType::text, "上层"), QSizeF(120, 50));
  over->x.set(20.0);
  over->y.set(40.0);
  for (const BlockPtr& b : QList<BlockPtr>{text, qr, image, over}) t.blocks.append(b);
  const QList<QImage> layers = t.convertToImageList();
  EXPECT_EQ(t.flattenedLayers(), flattenLayers(layers));
  WorkerPool pool;
  const DeviceType label = DeviceType::RD_026;
  const BitmapMessage whole{layers, label.colorValues(), label.rotation()};
  EXPECT_EQ(QCoro::waitFor(t.toBin(DeviceType::RD_026, pool)), imgImagesToBin(whole));

  // A bin of thousands of blocks is made (its peak memory is in the templates benchmark).
  Template many("many", 296, 152, 1);
  for (int i = 0; i < 2500; ++i)
    many.blocks.append(std::make_shared<QrCodeBlock>(KeyValueForm("k", BlockType::qrCode, "x"), QSizeF(4, 4)));
  EXPECT_FALSE(QCoro::waitFor(many.toBin(label, pool)).isEmpty());
}

TEST_F(TemplateRender, HiddenBlockIsInItsLayerButNotInThePreview) {
  Template t("t", 296, 152, 1);
  t.backgroundColor.set(std::nullopt);
  auto text = std::make_shared<TextBlock>(KeyValueForm("k", BlockType::text, "隐藏"), QSizeF(120, 60));
  text->x.set(10.0);
  text->y.set(10.0);
  text->hidden.set(true);
  t.blocks.append(text);
  EXPECT_FALSE(opaqueBounds(t.convertToImageList()[1]).isEmpty());
  EXPECT_TRUE(opaqueBounds(t.toImage()).isEmpty());
  auto shared = t.copy();
  std::unique_ptr<QWidget> view(shared->toWidget());
  EXPECT_EQ(view->size(), QSize(296, 152));
  QImage shot(view->size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::transparent);
  view->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_TRUE(opaqueBounds(shot).isEmpty());
  shared->blocks[0]->hidden.set(false);
  shot.fill(Qt::transparent);
  view->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_FALSE(opaqueBounds(shot).isEmpty());
}

TEST_F(TemplateRender, BlankTemplateBinDecompressesToZeroPlanes) {
  TemplateService s;
  QCoro::waitFor(s.initialSystemTemplate());
  WorkerPool pool;
  const QByteArray bin = QCoro::waitFor(s.systemTemplates[1]->toBin(DeviceType::RA_074, pool));
  BinData data(bin, Side::a);
  EXPECT_EQ(data.total, 96000);
  QByteArray out;
  for (const QByteArray& packet : data.packets) {
    QByteArray chunk(ImageBinUtil::kBlockSize, '\0');
    lzo_uint len = lzo_uint(chunk.size());
    ASSERT_EQ(lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(packet.constData()), lzo_uint(packet.size()),
                                    reinterpret_cast<unsigned char*>(chunk.data()), &len, nullptr),
              LZO_E_OK);
    out += chunk.left(qsizetype(len));
  }
  EXPECT_EQ(out, QByteArray(96000, '\0'));

  const QByteArray png = QCoro::waitFor(s.systemTemplates[0]->convertToDithererImage(
      {0xFF000000, 0xFFFFFFFF, 0xFFFF0000}, pool));
  const QImage preview = QImage::fromData(png, "PNG");
  EXPECT_EQ(preview.size(), QSize(800, 480));
}

TEST_F(TemplateRender, SaveImageToLocalWritesAPngOrReportsFalse) {
  Template t("t", 296, 152, 1);
  EXPECT_FALSE(QCoro::waitFor(t.saveImageToLocal([] { return std::optional<QString>(); })));
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.png"}).isEmpty());
  const QString folder = dir.path();
  EXPECT_TRUE(QCoro::waitFor(t.saveImageToLocal([folder] { return std::optional<QString>(folder); })));
  const QStringList files = QDir(dir.path()).entryList({"*.png"});
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(QImage(dir.filePath(files[0])).size(), QSize(296, 152));
  EXPECT_FALSE(QCoro::waitFor(t.saveImageToLocal([] { return std::optional<QString>("/proc/no/such"); })));
}

}  // namespace
