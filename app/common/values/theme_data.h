#pragma once

#include <QRgb>
#include <QString>

// The light colour scheme derived from one seed colour: the seed's hue and colourfulness at the
// tones of the Material 3 light scheme (tone = CIE L*), the error colours fixed.
struct ColorScheme {
  QRgb primary = 0;
  QRgb onPrimary = 0;
  QRgb primaryContainer = 0;
  QRgb onPrimaryContainer = 0;
  QRgb secondaryContainer = 0;
  QRgb surface = 0;
  QRgb onSurface = 0;
  QRgb surfaceVariant = 0;
  QRgb outline = 0;
  QRgb error = 0xFFB3261E;
  QRgb onError = 0xFFFFFFFF;
  QRgb errorContainer = 0xFFF9DEDC;
  QRgb onErrorContainer = 0xFF410E0B;

  static ColorScheme fromSeed(QRgb seed);
  bool operator==(const ColorScheme&) const = default;
};

struct TextStyle {
  QRgb color = 0xFF000000;
  double fontSize = 14;
  int fontWeight = 400;
  bool operator==(const TextStyle&) const = default;
};

// The theme of the root application.
struct ThemeData {
  QString fontFamily;
  bool dark = false;
  ColorScheme colorScheme;
  TextStyle appBarTitle;

  // Font "微软雅黑", light, scheme from the seed, app-bar title black 18 bold.
  static ThemeData fromSeed(QRgb seed);
  bool operator==(const ThemeData&) const = default;
};

// A colour with the hue and chroma of `seed` at CIE L* `tone` (0 to 100), chroma reduced until it
// fits sRGB.
QRgb toneOf(QRgb seed, double tone, double chromaScale = 1.0);
