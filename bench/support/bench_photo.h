#pragma once

#include <QByteArray>
#include <QImage>

namespace bench {

// A 4000 × 3000 photo-like picture: smooth light, texture and grain (neither flat nor pure noise),
// the same on every run.
const QImage& photo();
// The same picture as a JPEG file's bytes, quality 90.
const QByteArray& photoJpeg();

}  // namespace bench
