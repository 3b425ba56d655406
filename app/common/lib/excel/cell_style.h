#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "excel/num_format.h"

namespace excel {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };
enum class TextWrapping { WrapText, Clip };
enum class Underline { None, Single, Double };
enum class FontScheme { Unset, Major, Minor };
enum class ColorType { color, material, materialAccent };
enum class BorderStyle {
  None, DashDot, DashDotDot, Dashed, Dotted, Double, Hair, Medium,
  MediumDashDot, MediumDashDotDot, MediumDashed, SlantDashDot, Thick, Thin,
};

// "BorderStyle.Thin" and the like.
std::string toString(HorizontalAlign v);
std::string toString(VerticalAlign v);
std::string toString(TextWrapping v);
std::string toString(Underline v);
std::string toString(FontScheme v);
std::string toString(ColorType v);
std::string toString(BorderStyle v);

// The style name of the file format ("dashDot").
std::string_view borderStyleName(BorderStyle style);
// The border style of that name, compared without regard to case.
std::optional<BorderStyle> getBorderStyleByName(std::string_view name);

class ExcelColor {
 public:
  ExcelColor(std::string value, std::optional<std::string> name = std::nullopt,
             std::optional<ColorType> type = std::nullopt);

  static const ExcelColor& black();
  static const ExcelColor& none();
  // The named palette, 272 colours.
  static const std::vector<ExcelColor>& values();
  static const std::unordered_map<std::string, ExcelColor>& valuesAsMap();

  const std::string& value() const { return value_; }
  const std::optional<std::string>& name() const { return name_; }
  const std::optional<ColorType>& type() const { return type_; }
  // The text when it is a hex colour; "none"; otherwise black.
  std::string colorHex() const;
  std::int64_t colorInt() const;

  bool operator==(const ExcelColor& other) const;

 private:
  std::string value_;
  std::optional<std::string> name_;
  std::optional<ColorType> type_;
};

// A text to a colour: "none", a palette colour of exactly that hex text, a new colour, or black when
// the text is not hex.
ExcelColor excelColor(std::string_view text);
// Hex digits after removing "#", trimming, upper-casing and dropping one leading "-"; throws on an
// empty text.
bool assertHexString(std::string_view text);
// "#RRGGBB" becomes "FFRRGGBB", "#AARRGGBB" loses its "#".
std::string isColorAppropriate(std::string_view text);
std::int64_t hexadecimalToDecimal(std::string_view text);

class Border {
 public:
  Border() = default;
  Border(std::optional<BorderStyle> borderStyle, const std::optional<ExcelColor>& borderColor);

  const std::optional<BorderStyle>& borderStyle() const { return borderStyle_; }
  const std::optional<std::string>& borderColorHex() const { return borderColorHex_; }
  std::string toString() const;

  bool operator==(const Border& other) const = default;

 private:
  std::optional<BorderStyle> borderStyle_;
  std::optional<std::string> borderColorHex_;
};

struct BorderSet {
  Border leftBorder, rightBorder, topBorder, bottomBorder, diagonalBorder;
  bool diagonalBorderUp = false;
  bool diagonalBorderDown = false;
  bool operator==(const BorderSet& other) const = default;
};

// What a CellStyle is built from; colours are given as ExcelColor and stored as normalised hex text.
struct CellStyleParams {
  ExcelColor fontColorHex = ExcelColor::black();
  ExcelColor backgroundColorHex = ExcelColor::none();
  std::optional<std::string> fontFamily;
  std::optional<int> fontSize;
  bool bold = false;
  bool italic = false;
  HorizontalAlign horizontalAlign = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Bottom;
  std::optional<TextWrapping> textWrapping;
  int rotation = 0;
  Border leftBorder, rightBorder, topBorder, bottomBorder, diagonalBorder;
  bool diagonalBorderUp = false;
  bool diagonalBorderDown = false;
  NumFormat numberFormat = NumFormat::standardGeneral();
};

// The fields copyWith may replace; an unset field keeps its value. The underline has no effect.
struct CellStyleChanges {
  std::optional<bool> boldVal;
  std::optional<ExcelColor> fontColorHexVal;
  std::optional<std::string> fontFamilyVal;
  std::optional<int> fontSizeVal;
  std::optional<bool> italicVal;
  std::optional<NumFormat> numberFormat;
  std::optional<Underline> underlineVal;
};

class CellStyle {
 public:
  CellStyle() : CellStyle(CellStyleParams{}) {}
  explicit CellStyle(const CellStyleParams& p);

  const std::string& fontColorHex() const { return fontColorHex_; }
  const std::string& backgroundColorHex() const { return backgroundColorHex_; }
  const std::optional<std::string>& fontFamily() const { return fontFamily_; }
  const std::optional<int>& fontSize() const { return fontSize_; }
  bool bold() const { return bold_; }
  bool italic() const { return italic_; }
  Underline underline() const { return underline_; }
  FontScheme fontScheme() const { return fontScheme_; }
  HorizontalAlign horizontalAlign() const { return horizontalAlign_; }
  VerticalAlign verticalAlign() const { return verticalAlign_; }
  const std::optional<TextWrapping>& textWrapping() const { return textWrapping_; }
  int rotation() const { return rotation_; }
  const Border& leftBorder() const { return borders_.leftBorder; }
  const Border& rightBorder() const { return borders_.rightBorder; }
  const Border& topBorder() const { return borders_.topBorder; }
  const Border& bottomBorder() const { return borders_.bottomBorder; }
  const Border& diagonalBorder() const { return borders_.diagonalBorder; }
  bool diagonalBorderUp() const { return borders_.diagonalBorderUp; }
  bool diagonalBorderDown() const { return borders_.diagonalBorderDown; }
  const NumFormat& numberFormat() const { return numberFormat_; }

  CellStyle copyWith(const CellStyleChanges& changes) const;

  bool operator==(const CellStyle& other) const;
  std::size_t hash() const;

 private:
  CellStyleParams params() const;

  std::string fontColorHex_;
  std::string backgroundColorHex_;
  std::optional<std::string> fontFamily_;
  std::optional<int> fontSize_;
  bool bold_;
  bool italic_;
  Underline underline_ = Underline::None;
  FontScheme fontScheme_ = FontScheme::Unset;
  HorizontalAlign horizontalAlign_;
  VerticalAlign verticalAlign_;
  std::optional<TextWrapping> textWrapping_;
  int rotation_;
  BorderSet borders_;
  NumFormat numberFormat_;
};

}  // namespace excel
