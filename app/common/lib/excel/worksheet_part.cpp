#include "excel/worksheet_part.h"

#include <algorithm>
#include <optional>

namespace excel::detail {

namespace {

// Small enough that a piece's tree stays in the cache, large enough that parsing a piece costs
// little more than its text.
constexpr std::size_t kPieceBytes = 128 * 1024;

// Where the rows of a worksheet lie in its text, found by the tag scan that also checks the
// nesting limit over the whole text, as parsing the part whole does.
struct Layout {
  bool found = false;  // a worksheet with a sheetData that has content, and nothing the scan does not follow
  std::vector<std::size_t> cuts;  // from the start of sheetData's content to its end
  std::size_t cells = 0;
  bool rowsInOrder = true;
};

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text of the attribute "r" of a start tag (from past its name to its end): none when it has
// none, and false when the tag is not written the plain way this reads.
bool rowReference(std::string_view attributes, std::optional<std::string_view>& r) {
  r.reset();
  std::size_t i = 0;
  const std::size_t n = attributes.size();
  while (true) {
    while (i < n && isXmlSpace(attributes[i])) ++i;
    if (i == n || attributes[i] == '/' || attributes[i] == '>') return true;
    const std::size_t nameBegin = i;
    while (i < n && !isXmlSpace(attributes[i]) && attributes[i] != '=' && attributes[i] != '/' && attributes[i] != '>') ++i;
    const std::string_view name = attributes.substr(nameBegin, i - nameBegin);
    while (i < n && isXmlSpace(attributes[i])) ++i;
    if (i == n || attributes[i] != '=') return false;
    ++i;
    while (i < n && isXmlSpace(attributes[i])) ++i;
    if (i == n || (attributes[i] != '"' && attributes[i] != '\'')) return false;
    const std::size_t close = attributes.find(attributes[i], i + 1);
    if (close == std::string_view::npos) return false;
    if (name == "r") {
      r = attributes.substr(i + 1, close - i - 1);
      return true;
    }
    i = close + 1;
  }
}

// Whether a row keeps the rows in strictly rising order, as the parser will number it: by its
// "r" when that is plain digits, as the next row when it has none. Anything else (an entity, a
// sign, a number the parser skips) is not judged, and counts as out of order.
bool nextRowInOrder(std::string_view tag, std::size_t nameSize, std::int64_t& nextRow) {
  std::optional<std::string_view> r;
  if (!rowReference(tag.substr(1 + nameSize), r)) return false;
  if (!r) {
    ++nextRow;
    return true;
  }
  if (r->empty() || r->size() > 9 || !std::all_of(r->begin(), r->end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  std::int64_t number = 0;
  for (char c : *r) number = number * 10 + (c - '0');
  if (number < 1 || number - 1 < nextRow) return false;
  nextRow = number;
  return true;
}

Layout scanWorksheet(std::string_view text, const std::string& name) {
  Layout layout;
  int depth = 0;
  bool worksheetSeen = false, sheetDataSeen = false;
  bool inWorksheet = false, inSheetData = false, inRow = false;
  bool ended = false;
  std::int64_t nextRow = 0;  // the index the next row without "r" takes
  const bool complete = scanTags(
      text,
      [&](std::size_t begin, std::string_view tag, bool selfClosing, std::size_t end) {
        const int level = depth;  // 0 for a root element
        if (!selfClosing && ++depth > kMaxXmlDepth) throwTooDeep(name);
        // The elements the parser reads: the first root worksheet, its first sheetData, its rows.
        if (level == 0 && !worksheetSeen && isName(tag, "worksheet")) {
          worksheetSeen = true;
          inWorksheet = !selfClosing;
        } else if (level == 1 && inWorksheet && !sheetDataSeen && isName(tag, "sheetData")) {
          sheetDataSeen = true;
          inSheetData = !selfClosing;
          if (inSheetData) layout.cuts.push_back(end);
        } else if (level == 2 && inSheetData) {
          if (begin - layout.cuts.back() >= kPieceBytes) layout.cuts.push_back(begin);
          const bool row = isName(tag, "row");
          inRow = !selfClosing && row;
          if (row && layout.rowsInOrder)
            layout.rowsInOrder = nextRowInOrder(text.substr(begin, end - begin), tag.size(), nextRow);
        } else if (level == 3 && inRow && isName(tag, "c")) {
          ++layout.cells;
        }
      },
      [&](std::size_t begin) {
        --depth;
        if (inSheetData && depth == 1) {
          inSheetData = false;
          ended = true;
          layout.cuts.push_back(begin);
        } else if (inRow && depth == 2) {
          inRow = false;
        } else if (inWorksheet && depth == 0) {
          inWorksheet = false;
        }
      });
  // The parser takes a NUL byte for the end of the text, where a piece would end instead.
  layout.found = complete && ended && text.find('\0') == std::string_view::npos;
  return layout;
}

}  // namespace

WorksheetPart::WorksheetPart(std::string text, const std::string& name) : text_(std::move(text)), name_(name) {
  if (!isValidUtf8(text_)) throwDamaged(name_ + ": not UTF-8");
  Layout layout = scanWorksheet(text_, name_);
  if (!layout.found) {
    parseWhole();
    return;
  }
  // The worksheet without its rows; the rows follow piece by piece.
  const std::size_t contentBegin = layout.cuts.front(), contentEnd = layout.cuts.back();
  tree_.text.reserve(text_.size() - (contentEnd - contentBegin));
  tree_.text.append(text_, 0, contentBegin).append(text_, contentEnd);
  try {
    parseXmlPart(tree_, name_);
  } catch (const ExcelError&) {
    throwIfMalformed();
    throw;
  }
  worksheet_ = firstChild(tree_.doc, "worksheet");
  sheetData_ = firstChild(worksheet_, "sheetData");
  cellCount_ = layout.cells;
  rowsInOrder_ = layout.rowsInOrder;
  cuts_ = std::move(layout.cuts);
}

void WorksheetPart::parseWhole() {
  tree_.text = std::move(text_);
  parseXmlPart(tree_, name_);
  worksheet_ = firstChild(tree_.doc, "worksheet");
  sheetData_ = firstChild(worksheet_, "sheetData");
  for (pugi::xml_node row = sheetData_.first_child(); row; row = row.next_sibling())
    if (isElement(row, "row"))
      for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) cellCount_ += isElement(c, "c");
}

void WorksheetPart::parsePiece(std::size_t begin, std::size_t end) {
  // A copy, so that the whole text stays as it was for throwIfMalformed.
  pieceText_.assign(text_, begin, end - begin);
  const pugi::xml_parse_result r = piece_.load_buffer_inplace(pieceText_.data(), pieceText_.size(),
                                                              kXmlParseFlags | pugi::parse_fragment, pugi::encoding_utf8);
  if (!r) throwDamaged(name_ + ": " + r.description());
}

void WorksheetPart::throwIfMalformed() const {
  XmlPart whole;
  whole.text = text_;
  parseXmlPart(whole, name_);
}

}  // namespace excel::detail
