#include "excel/cell_style.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>

#include "excel/excel_error.h"
#include "excel/text_parse.h"

namespace excel {

namespace {

struct Shade {
  const char* suffix;
  const char* rgb;
};

struct Swatch {
  const char* name;
  const char* primary;             // 500, or A200 for accents
  std::vector<Shade> shades;       // the others, in palette order
};

const std::vector<Swatch>& accentSwatches() {
  static const std::vector<Swatch> s = {
      {"redAccent", "FF5252", {{"100", "FF8A80"}, {"400", "FF1744"}, {"700", "D50000"}}},
      {"pinkAccent", "FF4081", {{"100", "FF80AB"}, {"400", "F50057"}, {"700", "C51162"}}},
      {"purpleAccent", "E040FB", {{"100", "EA80FC"}, {"400", "D500F9"}, {"700", "AA00FF"}}},
      {"deepPurpleAccent", "7C4DFF", {{"100", "B388FF"}, {"400", "651FFF"}, {"700", "6200EA"}}},
      {"indigoAccent", "536DFE", {{"100", "8C9EFF"}, {"400", "3D5AFE"}, {"700", "304FFE"}}},
      {"blueAccent", "448AFF", {{"100", "82B1FF"}, {"400", "2979FF"}, {"700", "2962FF"}}},
      {"lightBlueAccent", "40C4FF", {{"100", "80D8FF"}, {"400", "00B0FF"}, {"700", "0091EA"}}},
      {"cyanAccent", "18FFFF", {{"100", "84FFFF"}, {"400", "00E5FF"}, {"700", "00B8D4"}}},
      {"tealAccent", "64FFDA", {{"100", "A7FFEB"}, {"400", "1DE9B6"}, {"700", "00BFA5"}}},
      {"greenAccent", "69F0AE", {{"100", "B9F6CA"}, {"400", "00E676"}, {"700", "00C853"}}},
      {"lightGreenAccent", "B2FF59", {{"100", "CCFF90"}, {"400", "76FF03"}, {"700", "64DD17"}}},
      {"limeAccent", "EEFF41", {{"100", "F4FF81"}, {"400", "C6FF00"}, {"700", "AEEA00"}}},
      {"yellowAccent", "FFFF00", {{"100", "FFFF8D"}, {"400", "FFEA00"}, {"700", "FFD600"}}},
      {"amberAccent", "FFD740", {{"100", "FFE57F"}, {"400", "FFC400"}, {"700", "FFAB00"}}},
      {"orangeAccent", "FFAB40", {{"100", "FFD180"}, {"400", "FF9100"}, {"700", "FF6D00"}}},
      {"deepOrangeAccent", "FF6E40", {{"100", "FF9E80"}, {"400", "FF3D00"}, {"700", "DD2C00"}}},
  };
  return s;
}

std::vector<Shade> nine(const char* s50, const char* s100, const char* s200, const char* s300, const char* s400,
                        const char* s600, const char* s700, const char* s800, const char* s900) {
  return {{"50", s50}, {"100", s100}, {"200", s200}, {"300", s300}, {"400", s400},
          {"600", s600}, {"700", s700}, {"800", s800}, {"900", s900}};
}

const std::vector<Swatch>& materialSwatches() {
  static const std::vector<Swatch> s = {
      {"red", "F44336", nine("FFEBEE", "FFCDD2", "EF9A9A", "E57373", "EF5350", "E53935", "D32F2F", "C62828", "B71C1C")},
      {"pink", "E91E63", nine("FCE4EC", "F8BBD0", "F48FB1", "F06292", "EC407A", "D81B60", "C2185B", "AD1457", "880E4F")},
      {"purple", "9C27B0", nine("F3E5F5", "E1BEE7", "CE93D8", "BA68C8", "AB47BC", "8E24AA", "7B1FA2", "6A1B9A", "4A148C")},
      {"deepPurple", "673AB7", nine("EDE7F6", "D1C4E9", "B39DDB", "9575CD", "7E57C2", "5E35B1", "512DA8", "4527A0", "311B92")},
      {"indigo", "3F51B5", nine("E8EAF6", "C5CAE9", "9FA8DA", "7986CB", "5C6BC0", "3949AB", "303F9F", "283593", "1A237E")},
      {"blue", "2196F3", nine("E3F2FD", "BBDEFB", "90CAF9", "64B5F6", "42A5F5", "1E88E5", "1976D2", "1565C0", "0D47A1")},
      {"lightBlue", "03A9F4", nine("E1F5FE", "B3E5FC", "81D4FA", "4FC3F7", "29B6F6", "039BE5", "0288D1", "0277BD", "01579B")},
      {"cyan", "00BCD4", nine("E0F7FA", "B2EBF2", "80DEEA", "4DD0E1", "26C6DA", "00ACC1", "0097A7", "00838F", "006064")},
      {"teal", "009688", nine("E0F2F1", "B2DFDB", "80CBC4", "4DB6AC", "26A69A", "00897B", "00796B", "00695C", "004D40")},
      {"green", "4CAF50", nine("E8F5E9", "C8E6C9", "A5D6A7", "81C784", "66BB6A", "43A047", "388E3C", "2E7D32", "1B5E20")},
      {"lightGreen", "8BC34A", nine("F1F8E9", "DCEDC8", "C5E1A5", "AED581", "9CCC65", "7CB342", "689F38", "558B2F", "33691E")},
      {"lime", "CDDC39", nine("F9FBE7", "F0F4C3", "E6EE9C", "DCE775", "D4E157", "C0CA33", "AFB42B", "9E9D24", "827717")},
      {"yellow", "FFEB3B", nine("FFFDE7", "FFF9C4", "FFF59D", "FFF176", "FFEE58", "FDD835", "FBC02D", "F9A825", "F57F17")},
      {"amber", "FFC107", nine("FFF8E1", "FFECB3", "FFE082", "FFD54F", "FFCA28", "FFB300", "FFA000", "FF8F00", "FF6F00")},
      {"orange", "FF9800", nine("FFF3E0", "FFE0B2", "FFCC80", "FFB74D", "FFA726", "FB8C00", "F57C00", "EF6C00", "E65100")},
      {"deepOrange", "FF5722", nine("FBE9E7", "FFCCBC", "FFAB91", "FF8A65", "FF7043", "F4511E", "E64A19", "D84315", "BF360C")},
      {"brown", "795548", nine("EFEBE9", "D7CCC8", "BCAAA4", "A1887F", "8D6E63", "6D4C41", "5D4037", "4E342E", "3E2723")},
      {"grey", "9E9E9E",
       {{"50", "FAFAFA"}, {"100", "F5F5F5"}, {"200", "EEEEEE"}, {"300", "E0E0E0"}, {"350", "D6D6D6"},
        {"400", "BDBDBD"}, {"600", "757575"}, {"700", "616161"}, {"800", "424242"}, {"850", "303030"},
        {"900", "212121"}}},
      {"blueGrey", "607D8B", nine("ECEFF1", "CFD8DC", "B0BEC5", "90A4AE", "78909C", "546E7A", "455A64", "37474F", "263238")},
  };
  return s;
}

std::vector<ExcelColor> buildPalette() {
  std::vector<ExcelColor> p;
  const std::array<std::pair<const char*, const char*>, 16> plain = {{
      {"black", "FF000000"}, {"black12", "1F000000"}, {"black26", "42000000"}, {"black38", "61000000"},
      {"black45", "73000000"}, {"black54", "8A000000"}, {"black87", "DD000000"}, {"white", "FFFFFFFF"},
      {"white10", "1AFFFFFF"}, {"white12", "1FFFFFFF"}, {"white24", "3DFFFFFF"}, {"white30", "4DFFFFFF"},
      {"white38", "62FFFFFF"}, {"white54", "8AFFFFFF"}, {"white60", "99FFFFFF"}, {"white70", "B3FFFFFF"},
  }};
  for (auto [name, hex] : plain) p.emplace_back(hex, name, ColorType::color);
  for (const Swatch& s : accentSwatches()) p.emplace_back(std::string("FF") + s.primary, s.name, ColorType::materialAccent);
  for (const Swatch& s : materialSwatches()) p.emplace_back(std::string("FF") + s.primary, s.name, ColorType::material);
  for (const Swatch& s : accentSwatches())
    for (const Shade& sh : s.shades)
      p.emplace_back(std::string("FF") + sh.rgb, std::string(s.name) + sh.suffix, ColorType::materialAccent);
  for (const Swatch& s : materialSwatches())
    for (const Shade& sh : s.shades)
      p.emplace_back(std::string("FF") + sh.rgb, std::string(s.name) + sh.suffix, ColorType::material);
  return p;
}

// The cleaned hex text of _assertHexString: "#" removed, trimmed, upper case, one leading "-" dropped.
std::string cleanHex(std::string_view text, bool* negative) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '#') s += c;
  std::string_view t = detail::trim(s);
  std::string out;
  out.reserve(t.size());
  for (char c : t) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (negative) *negative = false;
  if (!out.empty() && out.front() == '-') {
    out.erase(0, 1);
    if (negative) *negative = true;
  }
  return out;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

template <class E, std::size_t N>
std::string enumText(const char* type, const std::array<const char*, N>& names, E v) {
  return std::string(type) + "." + names[static_cast<std::size_t>(v)];
}

constexpr std::array<const char*, 14> kBorderMembers = {
    "None", "DashDot", "DashDotDot", "Dashed", "Dotted", "Double", "Hair", "Medium",
    "MediumDashDot", "MediumDashDotDot", "MediumDashed", "SlantDashDot", "Thick", "Thin"};
constexpr std::array<const char*, 14> kBorderNames = {
    "none", "dashDot", "dashDotDot", "dashed", "dotted", "double", "hair", "medium",
    "mediumDashDot", "mediumDashDotDot", "mediumDashed", "slantDashDot", "thick", "thin"};

void hashCombine(std::size_t& seed, std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

std::string toString(HorizontalAlign v) { return enumText("HorizontalAlign", std::array<const char*, 3>{"Left", "Center", "Right"}, v); }
std::string toString(VerticalAlign v) { return enumText("VerticalAlign", std::array<const char*, 3>{"Top", "Center", "Bottom"}, v); }
std::string toString(TextWrapping v) { return enumText("TextWrapping", std::array<const char*, 2>{"WrapText", "Clip"}, v); }
std::string toString(Underline v) { return enumText("Underline", std::array<const char*, 3>{"None", "Single", "Double"}, v); }
std::string toString(FontScheme v) { return enumText("FontScheme", std::array<const char*, 3>{"Unset", "Major", "Minor"}, v); }
std::string toString(ColorType v) { return enumText("ColorType", std::array<const char*, 3>{"color", "material", "materialAccent"}, v); }
std::string toString(BorderStyle v) { return enumText("BorderStyle", kBorderMembers, v); }

std::string_view borderStyleName(BorderStyle style) { return kBorderNames[static_cast<std::size_t>(style)]; }

std::optional<BorderStyle> getBorderStyleByName(std::string_view name) {
  for (std::size_t i = 0; i < kBorderNames.size(); ++i) {
    std::string_view n = kBorderNames[i];
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return static_cast<BorderStyle>(i);
  }
  return std::nullopt;
}

bool assertHexString(std::string_view text) {
  const std::string s = cleanHex(text, nullptr);
  std::string withoutHashes;
  for (char c : text)
    if (c != '#') withoutHashes += c;
  if (detail::trim(withoutHashes).empty()) throwInvalidArgument("Empty colour value");
  return std::all_of(s.begin(), s.end(), isHexDigit);
}

std::string isColorAppropriate(std::string_view text) {
  std::string out;
  if (text.size() == 7) {
    for (char c : text) {
      if (c == '#') out += "FF";
      else out += c;
    }
    return out;
  }
  if (text.size() == 9) {
    for (char c : text)
      if (c != '#') out += c;
    return out;
  }
  return std::string(text);
}

std::int64_t hexadecimalToDecimal(std::string_view text) {
  bool negative = false;
  const std::string s = cleanHex(text, &negative);
  std::uint64_t v = 0;
  for (char c : s) {
    if (!isHexDigit(c)) throwInvalidArgument("Non-hex value was passed to the function");
    v = v * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  const auto r = static_cast<std::int64_t>(v);
  return negative ? -r : r;
}

ExcelColor::ExcelColor(std::string value, std::optional<std::string> name, std::optional<ColorType> type)
    : value_(std::move(value)), name_(std::move(name)), type_(type) {}

const ExcelColor& ExcelColor::black() { static const ExcelColor c("FF000000", "black", ColorType::color); return c; }
const ExcelColor& ExcelColor::none() { static const ExcelColor c("none"); return c; }

const std::vector<ExcelColor>& ExcelColor::values() {
  static const std::vector<ExcelColor> p = buildPalette();
  return p;
}

const std::unordered_map<std::string, ExcelColor>& ExcelColor::valuesAsMap() {
  static const std::unordered_map<std::string, ExcelColor> m = [] {
    std::unordered_map<std::string, ExcelColor> r;
    for (const ExcelColor& c : values()) r.emplace(c.colorHex(), c);
    return r;
  }();
  return m;
}

std::string ExcelColor::colorHex() const {
  if (value_ == "none") return "none";
  if (assertHexString(value_)) return value_;
  return "FF000000";
}

std::int64_t ExcelColor::colorInt() const {
  if (value_ != "none" && assertHexString(value_)) return hexadecimalToDecimal(value_);
  return 4278190080LL;
}

bool ExcelColor::operator==(const ExcelColor& o) const {
  return name_ == o.name_ && value_ == o.value_ && type_ == o.type_ && colorHex() == o.colorHex() &&
         colorInt() == o.colorInt();
}

ExcelColor excelColor(std::string_view text) {
  if (text == "none") return ExcelColor::none();
  if (!assertHexString(text)) return ExcelColor::black();
  const auto& map = ExcelColor::valuesAsMap();
  if (auto it = map.find(std::string(text)); it != map.end()) return it->second;
  return ExcelColor(std::string(text));
}

Border::Border(std::optional<BorderStyle> borderStyle, const std::optional<ExcelColor>& borderColor)
    : borderStyle_(borderStyle == BorderStyle::None ? std::nullopt : borderStyle) {
  if (borderColor) borderColorHex_ = isColorAppropriate(borderColor->colorHex());
}

std::string Border::toString() const {
  return "Border(borderStyle: " + (borderStyle_ ? excel::toString(*borderStyle_) : std::string("null")) +
         ", borderColorHex: " + (borderColorHex_ ? *borderColorHex_ : std::string("null")) + ")";
}

CellStyle::CellStyle(const CellStyleParams& p)
    : fontColorHex_(isColorAppropriate(p.fontColorHex.colorHex())),
      backgroundColorHex_(isColorAppropriate(p.backgroundColorHex.colorHex())),
      fontFamily_(p.fontFamily),
      fontSize_(p.fontSize),
      bold_(p.bold),
      italic_(p.italic),
      horizontalAlign_(p.horizontalAlign),
      verticalAlign_(p.verticalAlign),
      textWrapping_(p.textWrapping),
      rotation_(p.rotation),
      borders_{p.leftBorder, p.rightBorder, p.topBorder, p.bottomBorder, p.diagonalBorder, p.diagonalBorderUp,
               p.diagonalBorderDown},
      numberFormat_(p.numberFormat) {}

CellStyleParams CellStyle::params() const {
  CellStyleParams p;
  p.fontColorHex = excelColor(fontColorHex_);
  p.backgroundColorHex = excelColor(backgroundColorHex_);
  p.fontFamily = fontFamily_;
  p.fontSize = fontSize_;
  p.bold = bold_;
  p.italic = italic_;
  p.horizontalAlign = horizontalAlign_;
  p.verticalAlign = verticalAlign_;
  p.textWrapping = textWrapping_;
  p.rotation = rotation_;
  p.leftBorder = borders_.leftBorder;
  p.rightBorder = borders_.rightBorder;
  p.topBorder = borders_.topBorder;
  p.bottomBorder = borders_.bottomBorder;
  p.diagonalBorder = borders_.diagonalBorder;
  p.diagonalBorderUp = borders_.diagonalBorderUp;
  p.diagonalBorderDown = borders_.diagonalBorderDown;
  p.numberFormat = numberFormat_;
  return p;
}

CellStyle CellStyle::copyWith(const CellStyleChanges& c) const {
  CellStyleParams p = params();
  if (c.boldVal) p.bold = *c.boldVal;
  if (c.fontColorHexVal) p.fontColorHex = *c.fontColorHexVal;
  if (c.fontFamilyVal) p.fontFamily = *c.fontFamilyVal;
  if (c.fontSizeVal) p.fontSize = *c.fontSizeVal;
  if (c.italicVal) p.italic = *c.italicVal;
  if (c.numberFormat) p.numberFormat = *c.numberFormat;
  return CellStyle(p);
}

bool CellStyle::operator==(const CellStyle& o) const {
  return fontColorHex_ == o.fontColorHex_ && backgroundColorHex_ == o.backgroundColorHex_ &&
         fontFamily_ == o.fontFamily_ && fontSize_ == o.fontSize_ && bold_ == o.bold_ && italic_ == o.italic_ &&
         underline_ == o.underline_ && fontScheme_ == o.fontScheme_ && horizontalAlign_ == o.horizontalAlign_ &&
         verticalAlign_ == o.verticalAlign_ && textWrapping_ == o.textWrapping_ && rotation_ == o.rotation_ &&
         borders_ == o.borders_ && numberFormat_ == o.numberFormat_;
}

std::size_t CellStyle::hash() const {
  std::size_t h = 0;
  std::hash<std::string> hs;
  hashCombine(h, hs(fontColorHex_));
  hashCombine(h, hs(backgroundColorHex_));
  hashCombine(h, fontFamily_ ? hs(*fontFamily_) : 1);
  hashCombine(h, fontSize_ ? static_cast<std::size_t>(*fontSize_) : 7);
  hashCombine(h, (bold_ ? 1u : 0u) | (italic_ ? 2u : 0u) | (static_cast<unsigned>(horizontalAlign_) << 2) |
                     (static_cast<unsigned>(verticalAlign_) << 4) |
                     (textWrapping_ ? static_cast<unsigned>(*textWrapping_) + 1 : 0u) << 6);
  hashCombine(h, static_cast<std::size_t>(rotation_));
  for (const Border* b : {&borders_.leftBorder, &borders_.rightBorder, &borders_.topBorder, &borders_.bottomBorder,
                          &borders_.diagonalBorder}) {
    hashCombine(h, b->borderStyle() ? static_cast<std::size_t>(*b->borderStyle()) : 99);
    hashCombine(h, b->borderColorHex() ? hs(*b->borderColorHex()) : 3);
  }
  hashCombine(h, (borders_.diagonalBorderUp ? 1u : 0u) | (borders_.diagonalBorderDown ? 2u : 0u));
  hashCombine(h, numberFormat_.hash());
  return h;
}

}  // namespace excel
