#pragma once
// The device path's layers of single blocks, each the template's size, straight-alpha RGBA.

#include <QImage>
#include <QSize>

class AbstractBlock;
class QrCodeBlock;

namespace TemplateLayers {

// Text layers keep only opaque and clear pixels: 70 up to font size 14, 110 above.
int alphaThreshold(double fontSize);
void alphaCut(QImage& layer, int threshold);

// The symbol drawn by the rasteriser at the block's size less 10, turned by the block's rotation
// and centred on the block.
QImage qrLayer(const QrCodeBlock& block, QSize canvas);
// Any kind: the QR layer, or the block's content view at its place (text with the alpha cut).
QImage blockLayer(const AbstractBlock& block, QSize canvas);

}  // namespace TemplateLayers
