#pragma once

#include <QList>

#include "value/value.h"

// The link the built-in default template's download QR code holds.
extern const char* const kAppDownloadLink;

// The maps of the eleven built-in templates: seven 800 x 480, two 640 x 400, two 296 x 152.
QList<Value> systemTemplateMaps();
