#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "excel/excel_error.h"
#include "excel/xml_part.h"

namespace excel::detail {

// A worksheet part whose rows are parsed a piece at a time, so that the tree of a large sheet is
// never in memory whole and its memory is reused from piece to piece: first the worksheet with
// an empty sheetData, then the content of sheetData cut between rows. The pieces are exactly the
// part's text; the checks, the errors and the tree the rows are read from are those of parsing
// the part whole (which is what happens when the text holds anything the cutting does not follow).
class WorksheetPart {
 public:
  // Checks the text and parses all but the rows; throws the damaged-file error naming the part.
  WorksheetPart(std::string text, const std::string& name);

  // The worksheet element, none when the part has none; its sheetData, none when it has none.
  pugi::xml_node worksheet() const { return worksheet_; }
  pugi::xml_node sheetData() const { return sheetData_; }
  // The c elements of the rows of sheetData.
  std::size_t cellCount() const { return cellCount_; }
  // Known before any row is read: the rows of sheetData come in strictly rising order, each with
  // a plain "r" or none. False when it cannot be told from the text, or the part is parsed whole.
  bool rowsInOrder() const { return rowsInOrder_; }

  // visit(node) for every child of sheetData in order. A part that is not well-formed fails with
  // the error of parsing it whole, also when visit throws first.
  template <class Visit>
  void forEachRowNode(Visit&& visit) {
    if (cuts_.empty()) {
      for (pugi::xml_node n = sheetData_.first_child(); n; n = n.next_sibling()) visit(n);
      return;
    }
    try {
      for (std::size_t i = 0; i + 1 < cuts_.size(); ++i) {
        parsePiece(cuts_[i], cuts_[i + 1]);
        for (pugi::xml_node n = piece_.first_child(); n; n = n.next_sibling()) visit(n);
      }
    } catch (const ExcelError&) {
      throwIfMalformed();
      throw;
    }
  }

 private:
  void parseWhole();
  void parsePiece(std::size_t begin, std::size_t end);
  // Throws what parsing the whole part throws, if anything.
  void throwIfMalformed() const;

  std::string text_;
  std::string name_;
  XmlPart tree_;  // the whole part, or the worksheet without its rows
  pugi::xml_node worksheet_, sheetData_;
  std::size_t cellCount_ = 0;
  bool rowsInOrder_ = false;
  // Offsets into text_ from the start of sheetData's content to its end; empty when parsed whole.
  std::vector<std::size_t> cuts_;
  std::string pieceText_;
  pugi::xml_document piece_;
};

}  // namespace excel::detail
