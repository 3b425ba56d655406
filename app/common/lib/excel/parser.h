#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "excel/excel.h"
#include "excel/merged_cells.h"
#include "excel/styles_parser.h"
#include "excel/xml_part.h"
#include "excel/zip_package.h"

namespace excel::detail {

// The part a relationship target names, resolved the package way: from the root when it begins
// with "/", else from the folder of the source part; "." and ".." resolved. None when it would
// leave the package.
std::optional<std::string> resolvePartName(const std::string& sourcePart, const std::string& target);

// Reads the parts of one package into its workbook, in a fixed order.
class Parser {
 public:
  // With visit, the cells of the first sheet are handed to it a row at a time, and no sheet
  // keeps its cells.
  Parser(Excel& workbook, ZipPackage& package, const Excel::RowVisit* visit = nullptr)
      : workbook_(workbook), package_(package), visit_(visit) {}
  void parse();
  // The first sheet's counts, after a parse with visit.
  SheetSize visited() const { return visited_; }

 private:
  struct Relationship {
    std::string type;
    std::string target;
  };
  // What the cell loop needs per cell format, resolved once.
  struct CellFormat {
    const CellStyle* style;
    const NumFormat* readFormat;  // none: read as a plain number
  };

  void readPart(const std::string& name, XmlPart& part);
  void parseContentTypes();
  void parseRelations();
  void parseStyles();
  void parseSharedStrings();
  void parseContent();
  // Streams the rows to visit_ when asked and they come in order; true when it did.
  bool parseSheet(const std::string& sheetName, const std::string& partName, bool stream);
  void streamRow(Sheet& sheet, MergedCellSweep& merged);
  std::vector<std::pair<std::string, Span>> mergedRanges(pugi::xml_node worksheet);
  std::optional<CellValue> cellValue(pugi::xml_node c, std::string_view type, const CellFormat& format);

  Excel& workbook_;
  ZipPackage& package_;
  std::map<std::string, Relationship> relationships_;
  std::string stylesTarget_, sharedStringsTarget_;
  bool strictStyles_ = false;
  std::vector<CellFormat> cellFormats_;
  std::size_t cells_ = 0;
  std::size_t mergedRanges_ = 0;
  const Excel::RowVisit* visit_;
  SheetSize visited_;
  std::vector<Data> kept_;
};

}  // namespace excel::detail
