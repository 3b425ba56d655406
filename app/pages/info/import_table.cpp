#include "import_table.h"

#include <exception>
#include <unordered_map>

#include "excel/excel.h"

namespace info_pages {

QList<std::pair<QString, QString>> ImportTable::rowPairs(int row) const {
  QList<std::pair<QString, QString>> pairs;
  pairs.reserve(columnCount());
  for (int c = 0; c < columnCount(); ++c) pairs.append({headers_[c], text(row, c)});
  return pairs;
}

void ImportTable::appendRow(std::vector<QString>&& texts) {
  texts.resize(std::size_t(columnCount()));
  for (QString& t : texts) cells_.push_back(std::move(t));
}

namespace {

// Text forms of the cells; a shared string is converted once and its text shared by every cell
// that names it.
class CellTexts {
 public:
  QString of(const excel::Data& cell) {
    const auto& value = cell.value();
    if (!value) return {};
    if (const auto* text = value->get<excel::TextCellValue>()) {
      const excel::TextSpan* span = &text->value();
      auto it = shared_.find(span);
      if (it == shared_.end()) it = shared_.emplace(span, QString::fromStdString(span->toString())).first;
      return it->second;
    }
    return QString::fromStdString(value->toString());
  }

 private:
  std::unordered_map<const excel::TextSpan*, QString> shared_;
};

ImportRead readSheet(const excel::Sheet& sheet) {
  ImportRead read;
  if (sheet.maxRows() < 2) return read;  // unreadable

  const std::vector<excel::Data>& cells = sheet.cells();  // row and column order
  CellTexts texts;
  auto it = cells.begin();
  while (it != cells.end() && it->rowIndex() < 1) ++it;

  // Headers: the present, non-empty cells of row 2; each keeps its own column.
  QStringList headers;
  std::vector<int> slotOfColumn(std::size_t(sheet.maxColumns()), -1);
  for (; it != cells.end() && it->rowIndex() == 1; ++it) {
    QString header = texts.of(*it);
    if (header.isEmpty() || std::size_t(it->columnIndex()) >= slotOfColumn.size()) continue;
    slotOfColumn[std::size_t(it->columnIndex())] = int(headers.size());
    headers.append(std::move(header));
  }
  read.table = ImportTable(headers);
  if (headers.isEmpty()) {
    read.status = ImportRead::Status::empty;
    return read;
  }

  std::vector<QString> row(std::size_t(headers.size()));
  while (it != cells.end()) {
    const int r = it->rowIndex();
    bool hasText = false;
    for (; it != cells.end() && it->rowIndex() == r; ++it) {
      const auto column = std::size_t(it->columnIndex());
      const int slot = column < slotOfColumn.size() ? slotOfColumn[column] : -1;
      if (slot < 0) continue;
      QString t = texts.of(*it);
      hasText = hasText || !t.isEmpty();
      row[std::size_t(slot)] = std::move(t);
    }
    // Rows without a cell are left out like rows whose cells are all empty.
    if (hasText) read.table.appendRow(std::move(row));
    row.assign(std::size_t(headers.size()), QString());
  }
  read.status = read.table.isEmpty() ? ImportRead::Status::empty : ImportRead::Status::ok;
  return read;
}

}  // namespace

ImportRead readImportWorkbook(std::string_view bytes) {
  try {
    if (bytes.size() > excel::kMaxFileBytes) return {};
    const excel::Excel workbook = excel::Excel::decodeBytes(bytes);
    const excel::Excel::Tables tables = workbook.tables();
    return readSheet(*tables.front().second);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace info_pages
