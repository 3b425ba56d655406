#include "excel/excel.h"

#include "excel/parser.h"
#include "excel/zip_package.h"

namespace excel {

Excel::Excel() : styles_(std::make_shared<StyleStore>()) {}

Excel Excel::decodeBytes(std::string_view bytes) {
  detail::ZipPackage package(bytes);
  // An entry "mimetype" marks the OpenDocument formats.
  if (package.has("mimetype") || !package.has("xl/workbook.xml")) throwUnsupported();
  Excel workbook;
  detail::Parser(workbook, package).parse();
  return workbook;
}

SheetSize Excel::visitFirstSheet(std::string_view bytes, const RowVisit& visit) {
  detail::ZipPackage package(bytes);
  if (package.has("mimetype") || !package.has("xl/workbook.xml")) throwUnsupported();
  Excel workbook;
  detail::Parser parser(workbook, package, &visit);
  parser.parse();
  workbook.tables();  // fails when there is no sheet
  return parser.visited();
}

Excel::Tables Excel::tables() const {
  if (sheets_.empty()) throwDamaged("Corrupted Excel file.");
  Tables t;
  t.reserve(sheets_.size());
  for (const auto& s : sheets_) t.emplace_back(s->name(), s);
  return t;
}

Sheet& Excel::operator[](const std::string& name) {
  if (auto it = byName_.find(name); it != byName_.end()) return *sheets_[it->second];
  byName_.emplace(name, sheets_.size());
  sheets_.push_back(std::make_shared<Sheet>(name, styles_));
  return *sheets_.back();
}

}  // namespace excel
