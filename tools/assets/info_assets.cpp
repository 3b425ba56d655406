// The information pages' own pictures: the side editor's header band and the workbook-import
// animation (a vector animation, as JSON and zipped as a ".lottie" file).

#include <QLinearGradient>
#include <stdexcept>
#include <vector>
#include <zip.h>

#include "draw_kit.h"

namespace {

// A band of attendee cards on a soft blue ground, 1000 x 300.
QImage headerBand() {
  QImage img = blankImage(1000, 300);
  QPainter p;
  beginPainter(p, img);
  QLinearGradient ground(0, 0, 1000, 300);
  ground.setColorAt(0, QColor(0xE8, 0xF0, 0xFE));
  ground.setColorAt(1, QColor(0xD2, 0xE3, 0xFC));
  p.fillRect(img.rect(), ground);
  // The fixed seed keeps the dots in place; an extra draw inside the loop would move all the dots
  // after it.
  Rng rng(15);
  for (int i = 0; i < 40; ++i) {
    QColor dot = pal::sky;
    dot.setAlphaF(rng.range(0.15, 0.45));
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    const double r = rng.range(3, 9);
    p.drawEllipse(QPointF(rng.range(0, 1000), rng.range(0, 300)), r, r);
  }
  // Three cards, the middle one in front.
  const struct {
    double x, y, turn;
    QColor accent;
  } cards[] = {{250, 170, -8, pal::teal}, {750, 170, 8, pal::gold}, {500, 150, 0, pal::blue}};
  for (const auto& c : cards) {
    p.save();
    // Moving before rotating turns each card about its own centre; the coordinates below are
    // relative to that centre. The turn is in degrees.
    p.translate(c.x, c.y);
    p.rotate(c.turn);
    const QRectF card(-150, -95, 300, 190);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawRoundedRect(card.translated(4, 6), 16, 16);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 16, 16);
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(-150, -95, 300, 34), 16, 16);
    // Covers the strip's lower rounded corners, so it is round at the top and ends in a straight
    // edge at y = -61.
    p.drawRect(QRectF(-150, -75, 300, 14));
    // Avatar, name and detail lines, a QR square.
    p.setBrush(QColor::fromRgbF(0.65 + 0.35 * c.accent.redF(), 0.65 + 0.35 * c.accent.greenF(), 0.65 + 0.35 * c.accent.blueF()));
    p.drawEllipse(QPointF(-95, 5), 36, 36);
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(-95, -6), 13, 13);
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. Its flat
    // edge lies at y = 30, where the ends just meet the rim of the avatar disc.
    p.drawChord(QRectF(-121, 8, 52, 44), 0, 180 * 16);
    p.setBrush(pal::navy);
    p.drawRoundedRect(QRectF(-45, -25, 110, 14), 7, 7);
    p.setBrush(QColor(0xC9, 0xD3, 0xE3));
    p.drawRoundedRect(QRectF(-45, 2, 90, 10), 5, 5);
    p.drawRoundedRect(QRectF(-45, 22, 70, 10), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal::navy, 3));
    p.drawRect(QRectF(82, -20, 48, 48));
    p.setPen(Qt::NoPen);
    p.setBrush(pal::navy);
    // A 3 x 3 grid of 10-pixel cells at a step of 13. The test leaves out cells 1 and 5 (for 1: 8
    // % 4 = 0), so seven are drawn.
    for (int i = 0; i < 9; ++i)
      if ((i * 5 + 3) % 4 != 0) p.drawRect(QRectF(88 + (i % 3) * 13, -14 + (i / 3) * 13, 10, 10));
    p.restore();
  }
  // Detaches the painter before the image is handed back.
  p.end();
  return img;
}

// Animation JSON is written by hand: the player reads each shape's "ty" first, so key order matters.
using J = QByteArray;
// Six significant digits, and a point as decimal mark whatever the locale, as JSON requires.
J num(double v) { return QByteArray::number(v, 'g', 6); }
J nums(std::initializer_list<double> v) {
  J out = "[";
  // A size above 1 means something already follows the bracket, so the comma goes only between
  // items; an empty list gives "[]".
  for (double d : v) out += (out.size() > 1 ? "," : "") + num(d);
  return out + "]";
}
J list(std::initializer_list<J> items) {
  J out = "[";
  for (const J& i : items) out += (out.size() > 1 ? "," : "") + i;
  return out + "]";
}
// Wraps a value that does not change over time ("a" is 0). The argument must already be JSON text;
// animated() builds the moving counterpart.
J fixed(const J& k) { return "{\"a\":0,\"k\":" + k + "}"; }
// Keyframes of one property: (frame, value) pairs, eased; each segment names its end value too.
J animated(std::initializer_list<std::pair<int, J>> frames) {
  // Copied into a vector so that each entry can look at the next. Pairs must be in rising frame
  // order. The last entry writes only its time, as its value already stands as the end of the
  // segment before it: frames 0, 60 and 90 make two segments and a closing mark.
  const std::vector<std::pair<int, J>> f(frames);
  J k = "[";
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (i) k += ",";
    k += "{\"t\":" + num(f[i].first);
    if (i + 1 < f.size())
      k += ",\"s\":" + f[i].second + ",\"e\":" + f[i + 1].second +
           ",\"i\":{\"x\":[0.4],\"y\":[1]},\"o\":{\"x\":[0.6],\"y\":[0]}";
    k += "}";
  }
  return "{\"a\":1,\"k\":" + k + "]}";
}
// The anchor is [0,0], so the position is where the shape's own origin lands. Only position and
// opacity can be animated through here.
J transform(const J& position, const J& opacity = fixed("100")) {
  return "{\"ty\":\"tr\",\"p\":" + position + ",\"a\":" + fixed("[0,0]") + ",\"s\":" + fixed("[100,100]") +
         ",\"r\":" + fixed("0") + ",\"o\":" + opacity + "}";
}
// x and y are the centre, not a corner: the 96 x 116 sheet placed at (112,104) spans 64 to 160
// across and 46 to 162 down.
J rect(double x, double y, double w, double h, double r) {
  return "{\"ty\":\"rc\",\"d\":1,\"p\":" + fixed(nums({x, y})) + ",\"s\":" + fixed(nums({w, h})) + ",\"r\":" + fixed(num(r)) + "}";
}
// Channels run from 0 to 1. The colour's own alpha is dropped; opacity is a separate property of
// the fill or stroke.
J colour(QColor c) { return fixed(nums({c.redF(), c.greenF(), c.blueF(), 1})); }
J fillOf(QColor c) { return "{\"ty\":\"fl\",\"c\":" + colour(c) + ",\"o\":" + fixed("100") + "}"; }
J strokeOf(QColor c, double w) {
  return "{\"ty\":\"st\",\"c\":" + colour(c) + ",\"o\":" + fixed("100") + ",\"w\":" + fixed(num(w)) + ",\"lc\":2,\"lj\":2}";
}
// Makes straight segments: the in and out tangents are offsets from each vertex, so all are zero.
// Their lists must be as long as the vertex list, hence one zero pair per point.
J path(std::initializer_list<std::pair<double, double>> points, bool closed) {
  J v = "[", zero = "[";
  for (const auto& [x, y] : points) {
    v += (v.size() > 1 ? "," : "") + nums({x, y});
    // The J() is needed because two plain string literals cannot be joined with +.
    zero += J(zero.size() > 1 ? "," : "") + "[0,0]";
  }
  return "{\"ty\":\"sh\",\"ks\":" + fixed("{\"i\":" + zero + "],\"o\":" + zero + "],\"v\":" + v + "],\"c\":" + (closed ? "true" : "false") + "}") + "}";
}
// The transform goes last, after the shapes and their stroke or fill. The list must not be empty,
// or the array would begin with a comma.
J group(std::initializer_list<J> items, const J& tr) {
  J it = "[";
  for (const J& i : items) it += (it.size() > 1 ? "," : "") + i;
  return "{\"ty\":\"gr\",\"it\":" + it + "," + tr + "]}";
}
// The layer's own transform changes nothing, so group positions are picture coordinates. The name
// is inserted unescaped and must hold no quotes.
J layer(int index, const char* name, const J& shapes, int frames) {
  return "{\"ddd\":0,\"ind\":" + num(index) + ",\"ty\":4,\"nm\":\"" + name + "\",\"sr\":1,\"ks\":{\"o\":" + fixed("100") +
         ",\"r\":" + fixed("0") + ",\"p\":" + fixed("[0,0,0]") + ",\"a\":" + fixed("[0,0,0]") + ",\"s\":" + fixed("[100,100,100]") +
         "},\"ao\":0,\"ip\":0,\"op\":" + num(frames) + ",\"st\":0,\"bm\":0,\"shapes\":" + shapes + "}";
}

// A green sheet with its grid; an arrow rises from it into a tray, fading out, in a loop.
QByteArray importAnimation() {
  constexpr int kFrames = 90;
  const QColor green(0x21, 0x8B, 0x4F), paleGreen(0xD5, 0xEF, 0xDF), tray(0x4C, 0x7D, 0xF0);
  // Shared by the grid and the sheet so that they stay aligned.
  const J at = transform(fixed("[112,104]"));
  // The first shape of a list is drawn on top.
  const J sheet = list({group({path({{-34, -30}, {34, -30}}, false), path({{-34, -8}, {34, -8}}, false),
                               path({{-34, 14}, {34, 14}}, false), path({{-34, 36}, {34, 36}}, false),
                               path({{-8, -44}, {-8, 46}}, false), strokeOf(paleGreen, 4)},
                              at),
                        group({rect(0, 0, 96, 116, 10), fillOf(green)}, at)});
  const J trayShapes = list({group({path({{-40, -10}, {-40, 14}, {40, 14}, {40, -10}}, false), strokeOf(tray, 6)},
                                   transform(fixed("[226,132]")))});
  const J rise = animated({{0, "[226,96]"}, {60, "[226,62]"}, {kFrames, "[226,62]"}});
  // Opacity is zero at both the last and the first frame, so the arrow's jump from y = 62 back to
  // 96 is not seen when the loop restarts. The fade-out starts at frame 50, while the arrow still
  // rises until 60.
  const J fade = animated({{0, "[0]"}, {15, "[100]"}, {50, "[100]"}, {70, "[0]"}, {kFrames, "[0]"}});
  const J arrow = list({group({path({{0, 26}, {0, -20}}, false), path({{-16, -4}, {0, -20}, {16, -4}}, false), strokeOf(tray, 7)},
                              transform(rise, fade))});
  // The first layer is on top too, so the arrow passes in front of the sheet and the tray.
  const J layers = list({layer(1, "arrow", arrow, kFrames), layer(2, "tray", trayShapes, kFrames), layer(3, "sheet", sheet, kFrames)});
  // 90 frames at 30 per second make a loop of three seconds. The end frame matches that of the
  // layers.
  return "{\"v\":\"5.7.4\",\"fr\":30,\"ip\":0,\"op\":" + num(kFrames) +
         ",\"w\":320,\"h\":180,\"nm\":\"excel_import\",\"ddd\":0,\"assets\":[],\"layers\":" + layers + "}";
}

// A ".lottie" file: a ZIP of a manifest and the animation, with fixed times so it is the same on every run.
QByteArray dotLottie(const QByteArray& animation, const QString& name) {
  // The id must equal the file name under "animations/", as players find the animation by it; both
  // come from the same name.
  const QByteArray manifest =
      "{\"version\":\"1.0\",\"generator\":\"asset_gen\",\"animations\":[{\"id\":\"" + name.toUtf8() + "\"}]}";
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* z = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  if (!z) throw std::runtime_error("cannot make the .lottie archive");
  // The archive takes over the buffer and releases it on closing. This extra reference keeps the
  // result readable afterwards, and zip_source_free below gives it up.
  zip_source_keep(buffer);
  const std::pair<QByteArray, const QByteArray*> entries[] = {{"manifest.json", &manifest},
                                                              {"animations/" + name.toUtf8() + ".json", &animation}};
  for (const auto& [entry, data] : entries) {
    // The final 0 means libzip neither copies nor frees the bytes. They are read when the archive
    // is closed, so the manifest and the animation must live until then.
    zip_source_t* s = zip_source_buffer(z, data->constData(), zip_uint64_t(data->size()), 0);
    const zip_int64_t i = s ? zip_file_add(z, entry.constData(), s, ZIP_FL_ENC_UTF_8) : -1;
    // ZIP dates start in 1980; noon leaves room for a shift to a time zone west of UTC without
    // falling before that.
    if (i < 0 || zip_file_set_mtime(z, zip_uint64_t(i), 315532800 + 12 * 3600, 0) < 0)  // 1980-01-01
      throw std::runtime_error("cannot add to the .lottie archive");
  }
  // The archive is written into the buffer only here, so reading it back has to come after.
  if (zip_close(z) != 0) throw std::runtime_error("cannot write the .lottie archive");
  QByteArray bytes;
  zip_stat_t st;
  // If either call fails, the array stays empty and the check below throws.
  if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
    bytes.resize(qsizetype(st.size));
    zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (bytes.isEmpty()) throw std::runtime_error("empty .lottie archive");
  return bytes;
}

}  // namespace

void drawInfoAssets(AssetWriter& out) {
  out.save(headerBand(), QStringLiteral("images/info_des_2.png"));
  const QByteArray animation = importAnimation();
  // The same bytes go into the plain JSON and the archive, so both hold an identical animation. A
  // failure while zipping leaves the files saved before it in place.
  out.saveText(animation, QStringLiteral("lottie/excel_import.json"));
  out.saveText(dotLottie(animation, QStringLiteral("excel_import")), QStringLiteral("lottie/excel_import.lottie"));
}
