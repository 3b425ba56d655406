#pragma once

#include <QByteArray>
#include <QImage>

#include "enums/device_type.h"

// The picture a panel shows from its uncompressed bitmap (three-colour planes or seven-colour codes):
// at the design size, turned back to the design orientation, each pixel exactly one of the type's
// colours (an indexed image over DeviceType::colorValues()). A null image when the bitmap has the
// wrong length for the type.
QImage panelPicture(const QByteArray& bitmap, DeviceType type);
