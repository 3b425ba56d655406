#pragma once

// Cutting a capture to the smallest rectangle that holds every pixel whose alpha is not 0.

#include <QImage>
#include <QRect>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

#include "pictavo/render/jpeg_encoder.h"

namespace pictavo {

// Thrown by a cancel check inside a conversion ("Kill thread") or by the JPEG encoder.
struct Cancelled : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws Cancelled("Kill thread") when the task was cancelled.
void healthCheck(const CancelCheck& cancelled);

// The box of the visible pixels; the whole picture when none is visible (a transparent export
// keeps the picture's own size). Checks for cancellation after each of its four scans.
QRect findBoundingBox(const QImage& image, const CancelCheck& cancelled = {});

// The rectangle clamped into the image, copied row by row with a cancel check after rows 0, 100, ...
QImage resizeCropRect(const QImage& image, QRect rect, const CancelCheck& cancelled = {});

// The UI thread's fallback: the same box found in a one-off background task, the crop done here.
// The picture itself when nothing is to be trimmed (or nothing is visible); none for a null picture.
QCoro::Task<std::optional<QImage>> removeTransparentImageAreas(QImage picture);

}  // namespace pictavo
