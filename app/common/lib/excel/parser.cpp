/*
 * Reads the parts of an XLSX package into a workbook, throwing when a needed part is absent or a
 * limit is passed. Each step leaves state in the parser for the next: relationship targets lead to
 * the parts, and the style and shared-string tables are then indexed by the cells. Without a
 * visitor, sheets are filled whole. With one, the first worksheet's rows go to the visitor, one at
 * a time while reading where possible and otherwise from the finished sheet, and the other
 * worksheets are parsed only so that their errors surface.
 */
#include "excel/parser.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <span>
#include <stdexcept>

#include "excel/excel_error.h"
#include "excel/text_parse.h"
#include "excel/worksheet_part.h"

namespace excel::detail {

namespace {

// Must stay above the constants built from it, as globals in one source file are initialised in
// order of definition.
const std::string kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const std::string kStylesType = kRelationships + "styles";
const std::string kWorksheetType = kRelationships + "worksheet";
const std::string kSharedStringsType = kRelationships + "sharedStrings";
// The strict form of the format uses other type URIs; such a workbook is not read.
const std::string kStrictStylesType = "http://purl.oclc.org/ooxml/officeDocument/relationships/styles";

const std::string kWorkbookPart = "xl/workbook.xml";
const std::string kRelationshipsPart = "xl/_rels/workbook.xml.rels";
const std::string kContentTypesPart = "[Content_Types].xml";

// "true" and "1" or "false" and "0", in any case; anything else fails the read.
bool parseBool(std::string_view text) {
  std::string lower;
  // The cast to unsigned char is needed because tolower is undefined for negative char values,
  // which bytes outside ASCII can be.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  throwInvalidFormat("\"" + std::string(text) + "\" can not be parsed to boolean.");
}

// The text of a v element without copying in the common case of one plain text node.
std::string_view valueText(pugi::xml_node n, std::string& scratch) {
  // The result points either into the XML document or into scratch, so both must outlive it. Text
  // with a carriage return takes the copying route through directText.
  if (!n.first_child()) {
    std::string_view v = n.value();
    if (v.find('\r') == std::string_view::npos) return v;
  }
  scratch = directText(n);
  return scratch;
}

// The column index of a cell reference: its letters, wherever they stand; the rest must be an
// integer. Letters first and digits after is the common form and needs no copy.
std::int64_t columnOf(std::string_view ref) {
  // For C7 the letters are C, the third column, which gives index 2. The digits are only checked,
  // not used: the caller takes the row from the row element.
  std::size_t letters = 0;
  while (letters < ref.size() && std::isalpha(static_cast<unsigned char>(ref[letters]))) ++letters;
  const std::string_view rest = ref.substr(letters);
  if (letters > 0 && !rest.empty() &&
      std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return lettersToNumeric(ref.substr(0, letters)) - 1;
  return cellCoordsFromCellId(ref).columnIndex;
}

std::vector<Span> spansOf(const std::vector<std::pair<std::string, Span>>& ranges) {
  std::vector<Span> spans;
  spans.reserve(ranges.size());
  for (const auto& range : ranges) spans.push_back(range.second);
  return spans;
}

// Walks depth first without recursion, so deep nesting costs no stack. The root itself is not
// tested, and the climb back up stops at it, which keeps the walk away from the root's own
// siblings.
bool hasDescendant(pugi::xml_node root, const char* name) {
  pugi::xml_node n = root.first_child();
  while (n && n != root) {
    if (isElement(n, name)) return true;
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != root && !n.next_sibling()) n = n.parent();
    if (n != root) n = n.next_sibling();
  }
  return false;
}

}  // namespace

std::optional<std::string> resolvePartName(const std::string& sourcePart, const std::string& target) {
  std::string path;
  if (!target.empty() && target.front() == '/') {
    path = target.substr(1);
  } else {
    const std::size_t slash = sourcePart.rfind('/');
    path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
  }
  // These are views into path, which must stay unchanged until the result has been joined.
  std::vector<std::string_view> segments;
  std::string_view rest = path;
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  std::string out;
  for (std::string_view s : segments) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

// The order matters: relations supply the targets of styles and shared strings, and both tables
// must be complete before parseContent, whose cells refer to them by index.
void Parser::parse() {
  parseContentTypes();
  parseRelations();
  parseStyles();
  parseSharedStrings();
  parseContent();
}

void Parser::readPart(const std::string& name, XmlPart& part) {
  part.text = package_.read(name);
  parseXmlPart(part, name);
}

void Parser::parseContentTypes() {
  if (!package_.has(kContentTypesPart)) throwDamaged("");
  XmlPart part;
  readPart(kContentTypesPart, part);
  // The callback does nothing, as no content type is kept; the part only has to be present and
  // readable.
  walkElements(part, kContentTypesPart, [](pugi::xml_node, int) {});
}

void Parser::parseRelations() {
  if (!package_.has(kRelationshipsPart)) throwDamaged("");
  XmlPart part;
  readPart(kRelationshipsPart, part);
  walkElements(part, kRelationshipsPart, [&](pugi::xml_node e, int) {
    if (localName(e) != "Relationship") return;
    pugi::xml_attribute target = e.attribute("Target");
    // An entry without a target is not recorded, so a sheet that refers to its id is later
    // reported as damaged.
    if (!target) return;
    const std::string_view type = e.attribute("Type").value();
    // If several relationships have the same type, the last one wins; the same goes for repeated
    // ids below.
    if (type == kStylesType) stylesTarget_ = target.value();
    else if (type == kSharedStringsType) sharedStringsTarget_ = target.value();
    else if (type == kStrictStylesType) strictStyles_ = true;
    if (pugi::xml_attribute id = e.attribute("Id"))
      relationships_.insert_or_assign(id.value(), Relationship{std::string(type), target.value()});
  });
}

void Parser::parseStyles() {
  StylesTable table;
  if (stylesTarget_.empty()) {
    if (strictStyles_) throwDamaged("styles");
    table = StylesTable::defaults();
  } else {
    const auto name = resolvePartName(kWorkbookPart, stylesTarget_);
    // Stricter than for shared strings: a styles target that leads to no part is an error, while a
    // workbook that names no styles at all gets the defaults.
    if (!name || !package_.has(*name)) throwDamaged("styles");
    XmlPart part;
    readPart(*name, part);
    // Qualified because the member function of the same name would hide the free one. It is handed
    // the workbook's formats, which the loop below then searches by id.
    table = detail::parseStyles(part, *name, workbook_.formats_);
  }
  // Entry i joins style i with its number format, so a cell's s attribute indexes this list
  // directly. The format pointer is null for an unknown id, and cellValue then reads the text as a
  // plain number.
  cellFormats_.reserve(table.cellStyles.size());
  for (std::size_t i = 0; i < table.cellStyles.size(); ++i)
    cellFormats_.push_back({workbook_.styles_->add(std::move(table.cellStyles[i])),
                            workbook_.formats_.getByNumFmtId(table.formatIds[i])});
}

void Parser::parseSharedStrings() {
  if (sharedStringsTarget_.empty()) return;
  const auto name = resolvePartName(kWorkbookPart, sharedStringsTarget_);
  // A workbook without a shared-string part simply has none.
  if (!name || !package_.has(*name)) return;
  XmlPart part;
  readPart(*name, part);
  std::vector<pugi::xml_node> items;
  walkElements(part, *name, [&](pugi::xml_node e, int) {
    if (localName(e) != "si") return;
    if (items.size() >= kMaxSharedStrings) throwDamaged("too many shared strings");
    items.push_back(e);
  });
  // Added in document order, because cells refer to shared strings by position. The nodes belong
  // to part, so this has to happen before it goes out of scope.
  for (pugi::xml_node si : items) workbook_.sharedStrings_.add(SharedString(si));
}

void Parser::parseContent() {
  if (!package_.has(kWorkbookPart)) throwDamaged("");
  XmlPart part;
  readPart(kWorkbookPart, part);
  // Sheets are only collected during the walk and read after it, so the date system is settled
  // before the first cell is read, wherever workbookPr stands.
  std::vector<pugi::xml_node> sheets;
  walkElements(part, kWorkbookPart, [&](pugi::xml_node e, int) {
    const std::string_view n = localName(e);
    if (n == "sheet") {
      sheets.push_back(e);
    } else if (n == "workbookPr") {
      if (pugi::xml_attribute d = e.attribute("date1904"))
        if (parseBool(trim(d.value()))) workbook_.dates_ = DateSystem::Date1904;
    }
  });
  std::optional<std::string> first;  // the first sheet's name, once it is met
  bool firstStreamed = false;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const pugi::xml_node s = sheets[i];
    pugi::xml_attribute name = s.attribute("name");
    if (!name) throwDamaged("sheet without name");
    // A missing r:id becomes an empty string and is looked up like any other id.
    const std::string id = attribute(s, "r:id").value();
    auto rel = relationships_.find(id);
    if (rel == relationships_.end()) throwDamaged(std::string("sheet ") + name.value());
    // Chart sheets, dialog sheets and the like hold no cells.
    if (rel->second.type != kWorksheetType) continue;
    const auto partName = resolvePartName(kWorkbookPart, rel->second.target);
    if (!partName || !package_.has(*partName)) throwDamaged(rel->second.target);
    if (!visit_) {
      parseSheet(name.value(), *partName, false);
    } else if (!first) {
      first = name.value();
      // A later part under the same name adds to this sheet, so its rows are known only at the end.
      const bool alone = std::none_of(sheets.begin() + static_cast<std::ptrdiff_t>(i) + 1, sheets.end(),
                                      [&](pugi::xml_node later) { return *first == later.attribute("name").value(); });
      // May be false even when the name is unique, since parseSheet streams only if the part's
      // rows are in order. The block after the loop then hands out the rows.
      firstStreamed = parseSheet(*first, *partName, alone);
    } else {
      // A sheet under another name is emptied after reading. One that shares the first sheet's
      // name keeps its cells, because they belong to the rows still to be handed out.
      parseSheet(name.value(), *partName, false);
      // Read for its failures only.
      if (*first != name.value()) workbook_[name.value()].clearCells();
    }
  }
  if (visit_ && first && !firstStreamed) {
    const Sheet& sheet = workbook_[*first];
    const std::vector<Data>& cells = sheet.cells();
    // Groups neighbouring cells with the same row index: cells in rows 0, 0 and 2 make two calls,
    // with two cells and then one. Rows without cells cause no call.
    for (auto row = cells.begin(); row != cells.end();) {
      auto end = row;
      while (end != cells.end() && end->rowIndex() == row->rowIndex()) ++end;
      (*visit_)(std::span<const Data>(&*row, static_cast<std::size_t>(end - row)));
      row = end;
    }
    visited_ = {sheet.maxRows(), sheet.maxColumns()};
  }
}

// Called after each row element, with the sheet holding only that row. The cells passed to the
// visitor are valid only during the call, since both the sheet and kept_ are cleared and used
// again.
void Parser::streamRow(Sheet& sheet, MergedCellSweep& merged) {
  const std::vector<Data>& cells = sheet.cells();  // this row's, in column order
  if (cells.empty()) return;
  // The scan promised rising rows; anything else would hand out rows in the wrong order.
  if (cells.front().rowIndex() < visited_.maxRows) throw std::logic_error("rows read out of order");
  // Counted before merged ranges remove cells, as a whole sheet counts them.
  visited_.maxRows = cells.front().rowIndex() + 1;
  // Cells are in column order, so the last one is the rightmost of the row.
  visited_.maxColumns = std::max(visited_.maxColumns, cells.back().columnIndex() + 1);
  if (merged.empty()) {
    (*visit_)(cells);
  } else {
    kept_.clear();
    for (const Data& d : cells)
      if (!merged.removes(d.rowIndex(), d.columnIndex())) kept_.push_back(d);
    // A row whose cells are all removed by merging is not handed out, though it has already
    // counted towards the size.
    if (!kept_.empty()) (*visit_)(kept_);
  }
  sheet.clearCells();
}

std::vector<std::pair<std::string, Span>> Parser::mergedRanges(pugi::xml_node worksheet) {
  std::vector<std::pair<std::string, Span>> ranges;
  std::vector<pugi::xml_node> mergeCells;
  for (pugi::xml_node list = worksheet.first_child(); list; list = list.next_sibling())
    if (isElement(list, "mergeCells"))
      for (pugi::xml_node m = list.first_child(); m; m = m.next_sibling())
        if (isElement(m, "mergeCell")) mergeCells.push_back(m);
  for (pugi::xml_node m : mergeCells) {
    pugi::xml_attribute ref = m.attribute("ref");
    if (!ref) continue;
    const std::string text = ref.value();
    const std::size_t colon = text.find(':');
    // Only a reference with exactly one colon is a range; A1 or A1:B2:C3 is skipped without an
    // error.
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) continue;
    // The counter is a member and is not reset here, so the limit applies to all sheets together.
    if (++mergedRanges_ > kMaxMergedRanges) throwDamaged("too many merged ranges");
    const CellCoords a = cellCoordsFromCellId(std::string_view(text).substr(0, colon));
    const CellCoords b = cellCoordsFromCellId(std::string_view(text).substr(colon + 1));
    ranges.emplace_back(text, Span{a.rowIndex, a.columnIndex, b.rowIndex, b.columnIndex});
  }
  return ranges;
}

// Returns true when the rows went to the visitor during reading, and false when the cells remain
// in the sheet for the caller.
bool Parser::parseSheet(const std::string& sheetName, const std::string& partName, bool stream) {
  WorksheetPart part(package_.read(partName), partName);
  pugi::xml_node worksheet = part.worksheet();
  if (!worksheet) throwDamaged(partName + ": no worksheet");
  if (!part.sheetData()) throwDamaged(partName + ": no sheetData");
  Sheet& sheet = workbook_[sheetName];

  // Where the format puts them; the text was checked for nesting before it was parsed.
  for (pugi::xml_node cols = worksheet.first_child(); cols; cols = cols.next_sibling()) {
    if (!isElement(cols, "cols")) continue;
    for (pugi::xml_node col = cols.first_child(); col; col = col.next_sibling()) {
      if (!isElement(col, "col")) continue;
      const auto min = parseInt64(col.attribute("min").value());
      const auto width = parseDouble(col.attribute("width").value());
      if (min && width && *min >= 1 && *min <= kMaxColumns) sheet.setColumnWidth(static_cast<int>(*min - 1), *width);
    }
  }
  const pugi::xml_node headerFooter = firstChild(worksheet, "headerFooter");

  // Streamed, the rows are handed out one at a time and never held together. The merged ranges
  // are needed first then; a failure reading them is kept for where a whole sheet meets it.
  stream = stream && part.rowsInOrder();
  std::optional<MergedCellSweep> merged;
  std::exception_ptr mergeFailure;
  if (stream) {
    try {
      merged.emplace(spansOf(mergedRanges(worksheet)));
    } catch (...) {
      mergeFailure = std::current_exception();
      // An empty sweep lets the rows pass unfiltered until the stored failure is thrown at the
      // end.
      merged.emplace(std::vector<Span>());
    }
  } else {
    // Counting first spares the cell list its growth, which costs more than the count.
    sheet.reserveCells(std::min(part.cellCount(), kMaxCells));
  }
  // Holds the index for a row without a number: after r="5", which is index 4, the next unnumbered
  // row gets index 5.
  std::int64_t nextRow = 0;
  part.forEachRowNode([&](pugi::xml_node row) {
    if (!isElement(row, "row")) return;
    std::int64_t rowIndex = nextRow;
    // A row without "r" is the next one, as the format allows; an unreadable one is skipped.
    if (pugi::xml_attribute r = row.attribute("r")) {
      const auto number = parseInt64(r.value());
      // Leaves only this row's callback, so its cells are not read and nextRow keeps its value.
      if (!number || *number < 1) return;
      rowIndex = *number - 1;
    }
    nextRow = rowIndex + 1;
    if (pugi::xml_attribute ht = row.attribute("ht"))
      if (row.attribute("r") && rowIndex < kMaxRows)
        if (const auto height = parseDouble(ht.value())) sheet.setRowHeight(static_cast<int>(rowIndex), *height);
    std::int64_t nextColumn = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (!isElement(c, "c")) continue;
      // Counted for the whole parser and before any cell is skipped, so ignored cells use up the
      // limit too.
      if (++cells_ > kMaxCells) throwDamaged("too many cells");
      pugi::xml_attribute r, s, t;
      for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
        const char* an = a.name();
        // Passes only one-character names. The test for an empty name comes first, so the second
        // character is not read past the end of the string.
        if (an[0] == 0 || an[1] != 0) continue;
        if (an[0] == 'r') r = a;
        else if (an[0] == 's') s = a;
        else if (an[0] == 't') t = a;
      }
      std::int64_t column = nextColumn;
      if (r) column = columnOf(r.value());
      nextColumn = column + 1;
      std::int64_t styleIndex = 0;
      // An unreadable style number falls back to style 0, but a readable one outside the table is
      // treated as damage.
      if (s) styleIndex = parseInt64(s.value()).value_or(0);
      if (styleIndex < 0 || static_cast<std::size_t>(styleIndex) >= cellFormats_.size())
        throwDamaged(partName + ": cell style " + std::to_string(styleIndex));
      const CellFormat& format = cellFormats_[static_cast<std::size_t>(styleIndex)];
      // Read before the column is checked, so a damaged value still fails the read in a cell that
      // is then skipped.
      std::optional<CellValue> value = cellValue(c, t.value(), format);
      if (column < 0) continue;
      Sheet::checkMaxColumn(column);
      Sheet::checkMaxRow(rowIndex);
      sheet.updateCell(CellIndex{static_cast<int>(rowIndex), static_cast<int>(column)}, std::move(value), format.style);
    }
    if (stream) streamRow(sheet, *merged);
  });

  if (headerFooter) {
    // parseBool is called only for its exception: the values are dropped, but a flag that is not a
    // boolean fails the sheet.
    for (const char* flag : {"alignWithMargins", "differentFirst", "differentOddEven", "scaleWithDoc"})
      if (pugi::xml_attribute a = headerFooter.attribute(flag)) parseBool(a.value());
  }

  if (stream) {
    // Thrown only after the rows and the header flags, which is where the unstreamed path below
    // reads its merged ranges.
    if (mergeFailure) std::rethrow_exception(mergeFailure);
    return true;
  }
  if (sheet.maxRows() == 0 || sheet.maxColumns() == 0) sheet.clearCells();
  // Has to come before merging, so that the size includes cells the merged ranges remove, as it
  // does in streamRow.
  sheet.countRowsAndColumns();
  sheet.mergeRanges(mergedRanges(worksheet));
  return false;
}

// The t attribute picks the reading, and a type not named here is read as a number. The first v
// and the first f child count; later ones are ignored.
std::optional<CellValue> Parser::cellValue(pugi::xml_node c, std::string_view type, const CellFormat& format) {
  pugi::xml_node v, f;
  for (pugi::xml_node child = c.first_child(); child; child = child.next_sibling()) {
    if (!v && isElement(child, "v")) v = child;
    else if (!f && isElement(child, "f")) f = child;
  }
  std::string scratch;
  const std::string_view text = v ? valueText(v, scratch) : std::string_view();
  // An empty v (as some writers leave for a formula never calculated) is no cached value.
  const bool cached = !text.empty();

  if (type == "s" || type == "b" || type == "e" || type == "str") {
    if (cached) {
      if (type == "s") {
        const auto index = parseInt64(text);
        // The range is checked while the index is still signed, as a negative one would turn into
        // a huge size_t.
        if (!index || *index < 0 || static_cast<std::size_t>(*index) >= workbook_.sharedStrings_.size())
          throwDamaged("shared string " + std::string(text));
        return TextCellValue(workbook_.sharedStrings_[static_cast<std::size_t>(*index)].textSpan());
      }
      if (type == "b") return BoolCellValue{text == "1"};
      // A string, whether a formula's result or a plain cell (as some writers store every text).
      if (type == "str") return TextCellValue(TextSpan(std::string(text)));
      // Only type e gets this far: the error text, such as #DIV/0!, is kept as a formula value.
      return FormulaCellValue{std::string(text)};
    }
    if (f) return FormulaCellValue{directText(f)};
    // A typed cell with neither v nor f is damage, while one with an empty v is just an empty
    // cell.
    if (!v) throwDamaged("cell without value");
    return std::nullopt;
  }
  if (type == "inlineStr") {
    // Every run's text, not only the first one's.
    if (!hasDescendant(c, "t")) throwDamaged("inline string without text");
    return TextCellValue(TextSpan(stringValueOf(c)));
  }
  // A cached value takes precedence over the formula, which is then not kept. The text 45292
  // becomes a date under format 14 and an integer under format 0.
  if (cached) return format.readFormat ? format.readFormat->read(text, workbook_.dates_) : readNumeric(text);
  if (f) return FormulaCellValue{directText(f)};
  return std::nullopt;
}

}  // namespace excel::detail
