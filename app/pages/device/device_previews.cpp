/*
 * Draws a device together with the content it shows: one type as a card on a stand that can be
 * turned, two others as a flat picture with the face laid over it. deviceModel picks the widget by
 * type. The widget owns a PreviewFaces, which chooses a template per face from the refresh logs or
 * the type's defaults and fires faceChanged when a choice changes. The widget then renders that
 * template into a cached image, and paintEvent composes the cached images. The card needs no 3-D
 * library: its faces are flat quads projected through a Camera.
 */
#include "device_previews.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "device_widgets.h"
#include "reactive/registry.h"
#include "services/refresh_logs.h"
#include "services/template_service.h"
#include "shell_style.h"
#include "utils/log.h"
#include "values/asset_files.h"
#include "widgets/template_painter.h"

// ---------------------------------------------------------------------------------------- face choice

bool sideShowsOn(Side side, PreviewFace face) {
  // A refresh of side ab counts for both the front and the rear of a card, but a label accepts
  // side a alone.
  switch (face) {
    case PreviewFace::front:
      return side == Side::a || side == Side::ab;
    case PreviewFace::rear:
      return side == Side::b || side == Side::ab;
    case PreviewFace::label:
      return side == Side::a;
  }
  return false;
}

RefreshLogPtr newestFaceLog(const QList<RefreshLogPtr>& logs, const QString& deviceId, PreviewFace face) {
  RefreshLogPtr best;
  for (const RefreshLogPtr& l : logs) {
    const RefreshLog& v = l->value();
    // A refresh that did not succeed is skipped, so the last successful one still decides. With
    // successful logs at time 100 for side ab and 200 for side a, the front takes the one at 200
    // and the rear the one at 100.
    if (v.deviceId != deviceId || v.status != RefreshStatus::transferSuccess || !sideShowsOn(v.side, face)) continue;
    // Newest first; of equal times the one listed first.
    if (!best || v.createTime > best->value().createTime) best = l;
  }
  return best;
}

// Outlines the stand's end cap: a flat top 30 wide, slopes down to shoulders at y = 55, then
// upright sides. The lower left corner is fixed at y = 95, so the base is level for a height of
// 95; other picture sizes are reached by scaling the path, as drawQuad does.
QPainterPath TrapezoidClipper::getClip(QSizeF size) {
  const double w = size.width(), h = size.height();
  QPainterPath p;
  p.moveTo(w, h);
  p.lineTo(w, 55);
  p.lineTo(w / 2 + 15, 0);
  p.lineTo(w / 2 - 15, 0);
  p.lineTo(0, 55);
  p.lineTo(0, 95);
  p.closeSubpath();
  return p;
}

PreviewFaces::PreviewFaces(BleDevicePtr device, QList<PreviewFace> faces) : device_(std::move(device)) {
  for (PreviewFace f : faces) faces_.append(Face{f, std::nullopt, nullptr});
  // This first choice is made before an owner can connect to faceChanged, so the owner has to draw
  // its initial faces itself.
  recompute();
  if (auto* engine = Registry::instance().tryFind<RefreshLogsService>())
    logsSub_ = engine->refreshLogs.listen([this] { recompute(); });
}

TemplatePtr PreviewFaces::faceTemplate(PreviewFace face) const {
  for (const Face& f : faces_)
    if (f.face == face) return f.templ;
  return nullptr;
}

std::optional<QString> PreviewFaces::faceLogId(PreviewFace face) const {
  for (const Face& f : faces_)
    if (f.face == face) return f.logId;
  return std::nullopt;
}

void PreviewFaces::recompute() {
  // Without the log service the list counts as empty, and the faces fall back to the type's
  // default template.
  auto* engine = Registry::instance().tryFind<RefreshLogsService>();
  static const QList<RefreshLogPtr> none;
  const QList<RefreshLogPtr>& logs = engine ? engine->refreshLogs.items() : none;
  const QString id = device_->value().deviceId();
  for (Face& f : faces_) {
    const RefreshLogPtr log = newestFaceLog(logs, id, f.face);
    const std::optional<QString> logId = log ? std::optional<QString>(log->value().id) : std::nullopt;
    // picked separates "not chosen yet" from "chosen without a log", which both have an empty
    // logId. Without it, a device with no logs would not get its default template. An unchanged
    // log ends here, so log changes that do not concern this face cause no redraw.
    if (f.picked && logId == f.logId) continue;
    f.logId = logId;
    pick(f, log);
    // Fired after the template has been replaced, because the handlers read it back through
    // faceTemplate.
    faceChanged.fire(f.face);
  }
}

// The log's own template comes first, then the first default of the device's type, otherwise none.
// A log that carries no template also falls through to the default.
void PreviewFaces::pick(Face& f, const RefreshLogPtr& log) {
  f.picked = true;
  std::shared_ptr<const Template> source;
  if (log && log->value().template_) {
    source = log->value().template_;
  } else if (const std::optional<DeviceType> type = device_->value().type()) {
    if (auto* templates = Registry::instance().tryFind<TemplateService>()) {
      const QList<TemplatePtr> defaults = templates->getDeviceDefaultTemplate(*type);
      if (!defaults.isEmpty()) source = defaults.first();
    }
  }
  if (!source) {
    f.templ = nullptr;
    return;
  }
  // A copy takes the device's values: the log's template (shared with its task entry) and the
  // built-ins stay as they are.
  try {
    f.templ = source->filledFor(device_->value());
  } catch (const std::exception& e) {
    log::error("预览模板填充失败", e);
    // Shows the template without the device's values instead of nothing; it is still a copy, so
    // the shared source is not handed out.
    f.templ = source->copy();
  }
}

// ---------------------------------------------------------------------------------------- 3-D card

namespace {

// Scene units. The scene's height of 650 is the stand's 95 plus the card's 555, and twice
// kHalfThick is the 30 of the ridge in TrapezoidClipper, so change these together.
constexpr double kCardW = 850, kCardH = 555, kStandH = 95, kStandDepth = 325, kHalfThick = 15;
constexpr double kSceneH = 650, kZoom = 0.9, kCamera = 2400;
constexpr double kPi = std::numbers::pi;

struct V3 {
  double x, y, z;
};

V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Camera {
  // Angles are in radians. scale is pixels per scene unit at depth zero, and centre is the pixel
  // where the middle of the scene lands.
  double yaw, pitch, scale;
  QPointF centre;
  // Turned scene coordinates (camera space: x right, y up, z toward the viewer).
  V3 turn(V3 p) const {
    // Moves the pivot to half the scene's height, so the card tilts about its middle and not about
    // its foot.
    p.y -= kSceneH / 2;
    return turnNormal(p);
  }
  // A direction turns without the shift to the scene's centre.
  V3 turnNormal(V3 n) const {
    // Yaw about the vertical axis comes first, then pitch about the viewer's horizontal axis, so
    // tilting looks the same at any yaw. A positive pitch moves near points down, as when looking
    // from above.
    const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    const double x = n.x * cy + n.z * sy, z1 = -n.x * sy + n.z * cy;
    return {x, n.y * cp - z1 * sp, n.y * sp + z1 * cp};
  }
  QPointF project(V3 p) const {
    const V3 t = turn(p);
    // Perspective factor: 1 at depth 0, and 2400 / 1600 = 1.5 for a point 800 nearer. The scene's
    // corners lie about 559 from its centre, so the divisor stays far from zero.
    const double s = kCamera / (kCamera - t.z);
    // y is negated because it grows upward in the scene and downward in the widget.
    return centre + QPointF(t.x * s, -t.y * s) * scale;
  }
};

// The box the card on its stand fills.
constexpr std::array<V3, 8> kSceneCorners = {
    V3{-kCardW / 2, 0, -kStandDepth / 2},      V3{kCardW / 2, 0, -kStandDepth / 2},
    V3{-kCardW / 2, 0, kStandDepth / 2},       V3{kCardW / 2, 0, kStandDepth / 2},
    V3{-kCardW / 2, kSceneH, -kStandDepth / 2}, V3{kCardW / 2, kSceneH, -kStandDepth / 2},
    V3{-kCardW / 2, kSceneH, kStandDepth / 2},  V3{kCardW / 2, kSceneH, kStandDepth / 2}};

QRectF projectedBounds(const Camera& cam) {
  double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
  for (const V3& c : kSceneCorners) {
    const QPointF p = cam.project(c);
    left = std::min(left, p.x()), right = std::max(right, p.x());
    top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The camera for `area`: the scene, as the perspective enlarges its near side, fits the area at this
// tilt when its front or rear faces the viewer; turning does not change its size.
Camera sceneCamera(QSizeF area, double yaw, double pitch) {
  QRectF bounds;
  // Measured with scale 1 at the origin, for the front and the rear view. The requested yaw goes
  // into the result but not into the size, so the card does not grow and shrink while it turns.
  for (double y : {0.0, kPi}) bounds |= projectedBounds(Camera{y, pitch, 1, QPointF()});
  // The tighter direction wins, and kZoom leaves a margin: bounds of 1000 x 800 in an area of 500
  // x 500 give min(0.5, 0.625) * 0.9 = 0.45.
  const double scale = bounds.isEmpty() ? 0 : std::min(area.width() / bounds.width(), area.height() / bounds.height()) * kZoom;
  // Perspective makes the bounds lopsided about the origin, so their scaled centre is subtracted
  // to bring their middle to the middle of the area.
  return Camera{yaw, pitch, scale, QPointF(area.width() / 2, area.height() / 2) - bounds.center() * scale};
}

// One flat face: its corners (top left, top right, bottom right, bottom left of its picture).
struct Quad {
  // drawQuad maps the picture's corners onto these in order, so a different order mirrors or turns
  // the picture.
  std::array<V3, 4> corners;
  // Points outward and need not have unit length: the visibility test uses the sign alone, and the
  // shading divides by the length.
  V3 normal;
  const QImage* picture;
  bool clipped = false;  // the stand's end caps
};

void drawQuad(QPainter& p, const Camera& cam, const Quad& q) {
  V3 centre{0, 0, 0};
  for (const V3& c : q.corners) centre = {centre.x + c.x / 4, centre.y + c.y / 4, centre.z + c.z / 4};
  const V3 n = cam.turnNormal(q.normal);
  const V3 c = cam.turn(centre);
  // Compares the normal with the direction from the face's centre to the camera. The stand and the
  // card are each convex, so dropping the faces turned away is enough within a body; no sorting by
  // depth is needed.
  if (dot(n, V3{0, 0, kCamera} - c) <= 0) return;  // faces away
  QPolygonF dst;
  for (const V3& v : q.corners) dst << cam.project(v);
  if (!q.picture || q.picture->isNull()) return;
  const QSizeF size = q.picture->size();
  QPolygonF src;
  src << QPointF(0, 0) << QPointF(size.width(), 0) << QPointF(size.width(), size.height()) << QPointF(0, size.height());
  QTransform t;
  // Fails when the projected face has collapsed, for instance seen edge-on; there is nothing to
  // draw then.
  if (!QTransform::quadToQuad(src, dst, t)) return;
  p.save();
  p.setTransform(t);
  QPainterPath outline;
  if (q.clipped) {
    // The clip is given in the cap's own units; the picture may be larger.
    outline = QTransform::fromScale(size.width() / kStandDepth, size.height() / kStandH)
                  .map(TrapezoidClipper::getClip(QSizeF(kStandDepth, kStandH)));
    p.setClipPath(outline);
  } else {
    outline.addRect(QRectF(QPointF(0, 0), size));
  }
  p.drawImage(QPointF(0, 0), *q.picture);
  // Light from the upper front left: faces turned away from it are shaded.
  const V3 light{-0.35, 0.55, 0.76};
  // The light vector is already of about unit length, so dividing by the normal's length is
  // enough. Both are in camera space: the light stays with the viewer, and the shading changes as
  // the card turns.
  const double len = std::sqrt(dot(n, n));
  const double lambert = std::clamp(dot(n, light) / (len > 0 ? len : 1), 0.0, 1.0);
  // Full light adds no shade, none adds black at alpha 70 of 255. A front face seen straight on
  // has 0.76, which gives int(0.24 * 70) = 16.
  p.fillPath(outline, QColor(0, 0, 0, int((1.0 - lambert) * 70)));
  p.restore();
}

QImage facePicture(const TemplatePtr& t) {
  QImage img(int(kCardW), int(kCardH), QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor::fromRgba(0xFFCDCCCC));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The size test keeps the scale factors below from dividing by zero; without a usable template
  // the card is just its grey frame.
  if (t && t->width > 0 && t->height > 0) {
    p.save();
    // The template is stretched to 800 x 480 at (25, 25), which leaves a border of 25 at the left,
    // right and top and 50 at the bottom. Width and height scale separately, so another aspect
    // ratio is distorted.
    p.translate(25, 25);
    p.scale(800.0 / t->width, 480.0 / t->height);
    try {
      TemplatePainter::paintTemplate(p, *t, {});
    } catch (const std::exception& e) {
      log::error("预览绘制失败", e);
    }
    p.restore();
  }
  p.setPen(QPen(QColor(0x79, 0x55, 0x48), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.5, 0.5, kCardW - 1, kCardH - 1));
  return img;
}

}  // namespace

Table3DModel::Table3DModel(BleDevicePtr device, QWidget* parent)
    : QWidget(parent), faces_(std::move(device), {PreviewFace::front, PreviewFace::rear}) {
  setObjectName("table3DModel");
  setMinimumSize(200, 150);
  setCursor(Qt::OpenHandCursor);
  setAccessibleName(QStringLiteral("设备预览"));
  // The keyboard turns it too: arrows left and right about the vertical axis, up and down to tilt.
  setFocusPolicy(Qt::StrongFocus);
  textureX_ = AssetFiles::load(QStringLiteral("assets/images/table_3d/table_x.png"));
  textureC_ = AssetFiles::load(QStringLiteral("assets/images/table_3d/table_c.png"));
  textureH_ = AssetFiles::load(QStringLiteral("assets/images/table_3d/table_h.png"));
  // PreviewFaces has already chosen its templates in its own constructor, before the connection
  // below exists, so both faces are drawn once by hand.
  redrawFace(PreviewFace::front);
  redrawFace(PreviewFace::rear);
  faces_.faceChanged.connect(this, [this](PreviewFace f) { redrawFace(f); });
  intro_ = new QVariantAnimation(this);
  intro_->setDuration(int(kIntroMs));
  // Half a turn, from the rear facing the viewer to the front.
  intro_->setStartValue(-kPi);
  intro_->setEndValue(0.0);
  intro_->setEasingCurve(QEasingCurve::OutCubic);
  connect(intro_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setAngles(v.toDouble(), pitch_); });
}

// The animation is a child object that the QWidget base deletes after this class's members are
// gone, so it is stopped while they still exist.
Table3DModel::~Table3DModel() { intro_->stop(); }

void Table3DModel::redrawFace(PreviewFace face) {
  QImage& target = face == PreviewFace::rear ? rear_ : front_;
  target = facePicture(faces_.faceTemplate(face));
  update();
}

void Table3DModel::setAngles(double yaw, double pitch) {
  yaw_ = yaw;
  // Keeps the view between level and about 34 degrees from above. Yaw has no limit, since sine and
  // cosine repeat.
  pitch_ = std::clamp(pitch, 0.0, 0.6);
  update();
}

QRectF Table3DModel::sceneRect() const { return projectedBounds(sceneCamera(size(), yaw_, pitch_)); }

bool Table3DModel::introRunning() const { return intro_->state() == QAbstractAnimation::Running; }

void Table3DModel::showEvent(QShowEvent*) {
  // A widget gets a show event again after having been hidden; the flag keeps the intro to the
  // first one.
  if (introStarted_) return;
  introStarted_ = true;
  yaw_ = -kPi;
  intro_->start();
}

void Table3DModel::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Otherwise the running animation would overwrite the yaw that the drag sets.
  intro_->stop();
  dragging_ = true;
  dragFrom_ = e->position().toPoint();
  setCursor(Qt::ClosedHandCursor);
}

void Table3DModel::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const QPoint d = e->position().toPoint() - dragFrom_;
  // The start point follows the pointer, so each move adds a small step: 300 pixels sideways make
  // half a turn, 100 pixels down add 0.5 to the pitch. When the pitch is at its limit, dragging
  // back takes effect at once.
  dragFrom_ = e->position().toPoint();
  setAngles(yaw_ + d.x() * kPi / 300.0, pitch_ + d.y() * 0.005);
}

void Table3DModel::keyPressEvent(QKeyEvent* e) {
  // 15 degrees a press, so 24 presses make a full turn.
  const double step = kPi / 12;
  switch (e->key()) {
    case Qt::Key_Left:
      intro_->stop();
      setAngles(yaw_ - step, pitch_);
      return;
    case Qt::Key_Right:
      intro_->stop();
      setAngles(yaw_ + step, pitch_);
      return;
    case Qt::Key_Up:
      // Tilting leaves the intro running: it drives the yaw and passes the present pitch along.
      setAngles(yaw_, pitch_ - 0.1);
      return;
    case Qt::Key_Down:
      setAngles(yaw_, pitch_ + 0.1);
      return;
    default:
      QWidget::keyPressEvent(e);
  }
}

void Table3DModel::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = false;
  setCursor(Qt::OpenHandCursor);
}

void Table3DModel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x9E, 0x9E, 0x9E, 51));
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const Camera cam = sceneCamera(size(), yaw_, pitch_);
  const double x0 = -kCardW / 2, x1 = kCardW / 2, d = kStandDepth / 2, t = kHalfThick;
  const double ridge = kStandH, shoulder = kStandH - 55;  // heights of the ridge and the shoulders
  // The stand first: the card stands on its ridge and is drawn over it.
  const double slopeY = d - t, slopeZ = ridge - shoulder;
  const Quad stand[] = {
      {{V3{x0, shoulder, d}, V3{x1, shoulder, d}, V3{x1, 0, d}, V3{x0, 0, d}}, V3{0, 0, 1}, &textureX_},
      {{V3{x0, ridge, t}, V3{x1, ridge, t}, V3{x1, shoulder, d}, V3{x0, shoulder, d}}, V3{0, slopeY, slopeZ}, &textureX_},
      {{V3{x1, ridge, -t}, V3{x0, ridge, -t}, V3{x0, shoulder, -d}, V3{x1, shoulder, -d}}, V3{0, slopeY, -slopeZ}, &textureX_},
      {{V3{x1, shoulder, -d}, V3{x0, shoulder, -d}, V3{x0, 0, -d}, V3{x1, 0, -d}}, V3{0, 0, -1}, &textureX_},
      {{V3{x1, ridge, d}, V3{x1, ridge, -d}, V3{x1, 0, -d}, V3{x1, 0, d}}, V3{1, 0, 0}, &textureC_, true},
      {{V3{x0, ridge, -d}, V3{x0, ridge, d}, V3{x0, 0, d}, V3{x0, 0, -d}}, V3{-1, 0, 0}, &textureC_, true},
  };
  for (const Quad& q : stand) drawQuad(p, cam, q);
  const double top = kStandH + kCardH;
  // The rear face starts at x1, its top left corner as seen from behind, so its picture is not
  // mirrored.
  const Quad card[] = {
      {{V3{x0, top, t}, V3{x1, top, t}, V3{x1, ridge, t}, V3{x0, ridge, t}}, V3{0, 0, 1}, &front_},
      {{V3{x1, top, -t}, V3{x0, top, -t}, V3{x0, ridge, -t}, V3{x1, ridge, -t}}, V3{0, 0, -1}, &rear_},
      {{V3{x0, top, -t}, V3{x1, top, -t}, V3{x1, top, t}, V3{x0, top, t}}, V3{0, 1, 0}, &textureH_},
      {{V3{x1, top, t}, V3{x1, top, -t}, V3{x1, ridge, -t}, V3{x1, ridge, t}}, V3{1, 0, 0}, &textureH_},
      {{V3{x0, top, -t}, V3{x0, top, t}, V3{x0, ridge, t}, V3{x0, ridge, -t}}, V3{-1, 0, 0}, &textureH_},
  };
  for (const Quad& q : card) drawQuad(p, cam, q);
  p.resetTransform();
  const QPixmap icon = shell::iconPixmap(DeviceIcons::rotate3d, 28, QColor(0x61, 0x61, 0x61));
  p.drawPixmap(width() - 10 - 28, height() - 10 - 28, 28, 28, icon);
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

// ---------------------------------------------------------------------------------------- labels

LabelPreview::LabelPreview(BleDevicePtr device, QString blankPicture, double boxFraction, int margin, QWidget* parent)
    : QWidget(parent), faces_(std::move(device), {PreviewFace::label}), fraction_(boxFraction), margin_(margin) {
  setObjectName("labelPreview");
  setMinimumSize(160, 120);
  setAccessibleName(QStringLiteral("设备预览"));
  blank_ = AssetFiles::load(blankPicture);
  // A template that cannot be drawn (a stored one of no usable size) leaves the blank picture.
  auto redraw = [this] {
    const TemplatePtr t = faces_.faceTemplate(PreviewFace::label);
    // Cleared before the attempt, so a failed drawing does not leave the previous face on show.
    face_ = QImage();
    try {
      if (t) face_ = t->toImage();
    } catch (const std::exception& e) {
      log::error("预览绘制失败", e);
    }
    update();
  };
  redraw();
  faces_.faceChanged.connect(this, [redraw](PreviewFace) { redraw(); });
}

QRectF LabelPreview::pictureRect() const {
  const QRectF area = QRectF(rect()).adjusted(margin_, margin_, -margin_, -margin_);
  if (blank_.isNull() || area.isEmpty()) return area;
  // Fits the height first with practically unlimited width, then both if that is too wide: a 400 x
  // 100 picture in 300 x 200 becomes 800 x 200, then 300 x 75.
  QSizeF s = QSizeF(blank_.size()).scaled(QSizeF(1e9, area.height()), Qt::KeepAspectRatio);
  if (s.width() > area.width()) s = QSizeF(blank_.size()).scaled(area.size(), Qt::KeepAspectRatio);
  return QRectF(area.center() - QPointF(s.width() / 2, s.height() / 2), s);
}

QRectF LabelPreview::faceRect() const {
  if (face_.isNull()) return {};
  const QRectF picture = pictureRect();
  const QRectF area = QRectF(rect()).adjusted(margin_, margin_, -margin_, -margin_);
  // The box is a share of the height; the face keeps its aspect inside it.
  const QSizeF box(std::min(area.width(), std::max(picture.width(), 1.0)), area.height() * fraction_);
  const QSizeF s = QSizeF(face_.size()).scaled(box, Qt::KeepAspectRatio);
  return QRectF(area.center() - QPointF(s.width() / 2, s.height() / 2), s);
}

void LabelPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x9E, 0x9E, 0x9E, 51));
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!blank_.isNull()) p.drawImage(pictureRect(), blank_);
  if (!face_.isNull()) p.drawImage(faceRect(), face_);
}

// Returns a new widget without a parent, which the caller has to place or delete. It is not null
// even for a missing device or an unknown type: an empty widget then fills the place in the
// layout.
QWidget* deviceModel(const BleDevicePtr& device) {
  const std::optional<DeviceType> type = device ? device->value().type() : std::nullopt;
  if (!type) return new QWidget;
  switch (*type) {
    case DeviceType::RA_074:
      return new Table3DModel(device);
    case DeviceType::RE_040:
      return new LabelPreview(device, QStringLiteral("assets/images/device_type/re_040_blank.png"), 2.0 / 3.0, 0);
    case DeviceType::RD_026:
      return new LabelPreview(device, QStringLiteral("assets/images/device_type/rd_026_blank.png"), 1.0 / 2.0, 20);
  }
  return new QWidget;
}
