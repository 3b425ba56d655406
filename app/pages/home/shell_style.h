#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "values/theme_data.h"
#include "widgets/style.h"

namespace shell {

// The icon glyphs and the theme are shared with every page (widgets/style.h).
using style::icon;
using style::iconFontFamily;
using style::iconPixmap;

using style::frameDialog;
using style::rgb;
using style::theme;

}  // namespace shell
