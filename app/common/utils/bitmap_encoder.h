#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// What an encoding job receives: full-size layers of one template and the panel's palette.
struct BitmapMessage {
  QList<QImage> image;  // bottom layer first, all of one size
  QList<QRgb> colors;   // DeviceType::colorValues(), in palette order
  int rotation = 0;     // DeviceType::rotation(); the preview ignores it
};

// `layer` composited onto `below` at the origin with straight-alpha "over"; `below` becomes 8-bit RGBA.
// Compositing layer after layer this way gives exactly what flattenLayers gives for the list.
void compositeOnto(QImage& below, const QImage& layer);

// Layers composited at the origin with straight-alpha "over", in list order; result is 8-bit RGBA.
// An empty layer list throws std::invalid_argument.
QImage flattenLayers(const QList<QImage>& layers);

// Clockwise rotation by a multiple of 90 degrees; any other angle throws std::invalid_argument.
QImage rotateClockwise(const QImage& image, int degrees);

// The bin container of a panel, or empty bytes when the palette has neither 3 nor 7 colours.
QByteArray imgImagesToBin(const BitmapMessage& message);

// PNG of the flattened picture, dithered when the palette has 3 or 7 colours.
QByteArray imgImagesDithererToUint8List(const BitmapMessage& message);
