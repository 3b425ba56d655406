#pragma once

// The one off-screen drawing of a history step: the picture with its transform, filters and blur,
// then the layers, cut to the picture's area (the crop's aspect, centred in the editor body) at the
// picture's own resolution, capped to the largest output size. It reads only the step's own model,
// never the screen, so a capture always belongs to its step and never shows a selection frame.
// Pure and thread-safe: the workers run it.

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QSize>
#include <QSizeF>

#include "pictavo/model/editor_image.h"
#include "pictavo/model/history.h"
#include "pictavo/render/jpeg_encoder.h"

namespace pictavo {

// Everything one capture draws; copied into the worker (the picture is shared, never written).
struct CaptureContent {
  QImage source;          // the decoded picture, upright
  EditorStateHistory step;
  QSizeF bodySize;        // the editor body (logical): the picture's space; layer offsets are from its centre
  ImageInfos infos;       // the picture measured for the step's transform in that body
};

// True when the picture's raw pixel size exceeds `maxOutputSize` on either side (decided on the
// integer pixel size, so a picture exactly at the limit is not too large).
bool isOutputSizeTooLarge(const ImageInfos& infos, QSize maxOutputSize);

// Output pixels per editor unit: the picture's own ratio, or the capped one.
double captureRatio(const ImageInfos& infos, QSize maxOutputSize);

// The cut area in body coordinates and the output's pixel size.
struct CaptureFrame {
  QRectF area;
  QSize pixels;
  double ratio;
};
CaptureFrame captureFrame(const CaptureContent& content, QSize maxOutputSize);

// Where the step's picture goes: the picture scaled to the resolution it is shown at (never above
// its own), the transform that draws it, the crop clip, and the picture's pixels per editor unit
// (the blur's scale). A view that filters the picture itself draws its result with drawStepPicture.
struct StepPicturePlacement {
  QImage picture;
  QTransform pictureToOut;
  double pixelsPerUnit = 1;
  bool clipped = false;
  QTransform clipToOut;
  QRectF clip;
};
StepPicturePlacement placeStepPicture(const CaptureContent& content, const QTransform& bodyToOut);
// Draws `picture` (the placement's picture or a filtered copy of the same size) in its place.
void drawStepPicture(QPainter& painter, const StepPicturePlacement& placement, const QImage& picture);

// Draws the step's picture alone (transform, crop clip, filters, blur; no layers) through `bodyToOut`,
// which maps body coordinates to the painter's. The editor's screen draws its picture with this, so
// what it shows is what the export renders.
void paintStepPicture(QPainter& painter, const CaptureContent& content, const QTransform& bodyToOut,
                      const CancelCheck& cancelled = {});

// Draws the step. `cancelled` is asked between the stages; a cancelled render throws Cancelled.
QImage renderStep(const CaptureContent& content, QSize maxOutputSize, const CancelCheck& cancelled = {});

}  // namespace pictavo
