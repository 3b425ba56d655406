#include "excel/worksheet_part.h"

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
};

Layout scanWorksheet(std::string_view text, const std::string& name) {
  Layout layout;
  int depth = 0;
  bool worksheetSeen = false, sheetDataSeen = false;
  bool inWorksheet = false, inSheetData = false, inRow = false;
  bool ended = false;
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
          inRow = !selfClosing && isName(tag, "row");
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
