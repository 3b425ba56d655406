#pragma once

#include <QByteArray>
#include <QImage>

#include "enums/device_type.h"

// The picture a panel shows from its uncompressed bitmap (three-colour planes or seven-colour codes),
// turned back to the design orientation. A null image when the bitmap has the wrong length.
QImage panelPicture(const QByteArray& bitmap, DeviceType type);
