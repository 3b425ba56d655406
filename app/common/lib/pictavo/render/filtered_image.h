#pragma once

// The picture as a history step shows it: its colour matrices and its blur, as pure functions.

#include <QImage>

#include "pictavo/model/color_matrix.h"

namespace pictavo {

// The filtered picture laid over the plain one (so an opacity matrix at the end of the list blends
// the two), then blurred with a Gaussian of `blurSigma` pixels, edges clamped. An empty list and a
// sigma of 0 give the picture unchanged. The result is ARGB32_Premultiplied (or the picture).
QImage filteredImage(const QImage& picture, const ColorFilters& filters, double blurSigma);

// A Gaussian blur (three box passes) of a premultiplied picture, edges clamped.
QImage gaussianBlur(const QImage& picture, double sigma);

}  // namespace pictavo
