#pragma once
// The device previews of the detail page: what each face of the device shows now, that is the template
// of its newest successful refresh of that face or, failing that, the first built-in template of its
// panel size, filled with the device's own values. The table card is a box drawn in perspective that
// the operator turns by dragging; the labels show the face over a blank picture of the device.

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "entities/ble_device.h"
#include "entities/refresh_log.h"
#include "entities/template.h"
#include "reactive/signal.h"

class QVariantAnimation;

// The faces a preview shows: the table card's front (side a or ab) and rear (side b or ab), and a
// label's one face (side a only).
enum class PreviewFace { front, rear, label };

// Whether a refresh of `side` counts for `face`.
bool sideShowsOn(Side side, PreviewFace face);
// The newest (by createTime) successful refresh of `deviceId` that counts for `face`; null when none.
RefreshLogPtr newestFaceLog(const QList<RefreshLogPtr>& logs, const QString& deviceId, PreviewFace face);

// The clip of the table-card stand's end caps: from (w, h) to (w, 55), (w/2 + 15, 0), (w/2 − 15, 0),
// (0, 55), (0, 95) and back (55 and 95 are absolute).
struct TrapezoidClipper {
  static QPainterPath getClip(QSizeF size);
  static bool shouldReclip() { return false; }
};

// The faces' choices for one device: recomputed when the engine's log list changes; only a face
// whose chosen log changed picks, fills and redraws its template. The template shown is always a
// copy, filled with the device's values; neither a built-in nor a log's own template changes.
class PreviewFaces {
 public:
  PreviewFaces(BleDevicePtr device, QList<PreviewFace> faces);

  // The template a face shows; null when the device has no known type and no log.
  TemplatePtr faceTemplate(PreviewFace face) const;
  // The id of the log a face shows; none for the built-in template.
  std::optional<QString> faceLogId(PreviewFace face) const;
  // Picks again every face whose newest log changed.
  void recompute();

  // After a face took a new template (also at construction).
  Signal<PreviewFace> faceChanged;

 private:
  struct Face {
    PreviewFace face;
    std::optional<QString> logId;
    TemplatePtr templ;
    bool picked = false;
  };
  void pick(Face& f, const RefreshLogPtr& log);

  BleDevicePtr device_;
  QList<Face> faces_;
  Subscription logsSub_;
};

// The table card on its stand, turned by dragging; it turns in from −π over 2.5 s when it appears.
class Table3DModel : public QWidget {
 public:
  explicit Table3DModel(BleDevicePtr device, QWidget* parent = nullptr);
  ~Table3DModel() override;

  PreviewFaces& faces() { return faces_; }
  double yaw() const { return yaw_; }
  double pitch() const { return pitch_; }
  void setAngles(double yaw, double pitch);
  // The pictures of the two faces (850 x 555: grey, a brown border, the template 25 in).
  const QImage& faceImage(PreviewFace face) const { return face == PreviewFace::rear ? rear_ : front_; }
  bool introRunning() const;
  // Where the card on its stand lands at the present size and angles.
  QRectF sceneRect() const;

  static constexpr double kIntroMs = 2500;

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override { update(); }
  void focusOutEvent(QFocusEvent*) override { update(); }

 private:
  void redrawFace(PreviewFace face);

  PreviewFaces faces_;
  QImage front_, rear_;
  QImage textureX_, textureC_, textureH_;
  double yaw_ = 0;
  double pitch_ = 0.2;
  bool introStarted_ = false;
  QVariantAnimation* intro_ = nullptr;
  QPoint dragFrom_;
  bool dragging_ = false;
};

// A label's face over the blank picture of the device.
class LabelPreview : public QWidget {
 public:
  // `boxFraction`: the face's box as a share of the height; `margin`: around picture and box.
  LabelPreview(BleDevicePtr device, QString blankPicture, double boxFraction, int margin, QWidget* parent = nullptr);
  PreviewFaces& faces() { return faces_; }
  // Where the face is drawn at the present size.
  QRectF faceRect() const;
  QRectF pictureRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PreviewFaces faces_;
  QImage blank_;
  QImage face_;
  double fraction_;
  int margin_;
};

// The preview of the device's type: the table card, the 4.0-inch label (box 2/3 of the height) or
// the 2.66-inch label (box 1/2, margin 20); an empty widget for any other device.
QWidget* deviceModel(const BleDevicePtr& device);
