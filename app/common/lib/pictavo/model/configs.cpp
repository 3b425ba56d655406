/*
 * Holds the preset name list and turns the editor's enums into text, mostly by using the value as
 * an index into a name table.
 */
#include "pictavo/model/configs.h"

namespace pictavo {

// Must list the same names in the same order as presetFiltersList() in color_matrix.cpp.
const QStringList& presetFilterNames() {
  static const QStringList names = {
      "No Filter", "AddictiveBlue", "AddictiveRed", "Aden",     "Amaro",   "Ashby",    "Brannan", "Brooklyn",
      "Charmes",   "Clarendon",     "Crema",        "Dogpatch", "Earlybird", "1977",   "Gingham", "Ginza",
      "Hefe",      "Helena",        "Hudson",       "Inkwell",  "Juno",    "Kelvin",   "Lark",    "Lo-Fi",
      "Ludwig",    "Maven",         "Mayfair",      "Moon",     "Nashville", "Perpetua", "Reyes", "Rise",
      "Sierra",    "Skyline",       "Slumber",      "Stinson",  "Sutro",   "Toaster",  "Valencia", "Vesper",
      "Walden",    "Willow",        "X-Pro II"};
  return names;
}

QString I18nFilters::getFilterI18n(const QString& name) const {
  // Every preset's text is its own English name.
  return name;
}

// The entries follow the declaration order of PaintModeE; a mode without an entry would index past
// the end.
QString toString(PaintModeE mode) {
  static const char* names[] = {"moveAndZoom", "freeStyle", "line", "rect", "arrow", "circle", "dashLine", "eraser"};
  return QStringLiteral("PaintModeE.") + QLatin1String(names[int(mode)]);
}

QString toString(LayerBackgroundMode mode) {
  static const char* names[] = {"background", "backgroundAndColor", "backgroundAndColorWithOpacity", "onlyColor"};
  return QStringLiteral("LayerBackgroundMode.") + QLatin1String(names[int(mode)]);
}

// Two values need no table; whatever is not left reads as right.
QString toString(RotateDirection d) {
  return QStringLiteral("RotateDirection.") + (d == RotateDirection::left ? "left" : "right");
}

// Unlike the others, this text has no enum name in front: png gives "png".
QString toString(OutputFormat f) {
  static const char* names[] = {"jpg", "png", "tiff", "bmp", "cur", "pvr", "tga", "ico"};
  return QLatin1String(names[int(f)]);
}

}  // namespace pictavo
