#include "import_table.h"

#include <algorithm>
#include <exception>
#include <span>

#include "excel/excel.h"

namespace info_pages {

QStringView ImportTable::textView(int row, int column) const {
  const QString& all = rows_[std::size_t(row)];
  const quint32 end = ends_[endIndex(row, column)];
  const quint32 begin = column == 0 ? 0 : ends_[endIndex(row, column - 1)];
  return QStringView(all).mid(qsizetype(begin), qsizetype(end - begin));
}

void ImportTable::setText(int row, int column, const QString& text) {
  std::vector<QString> texts;
  texts.reserve(std::size_t(columnCount()));
  for (int c = 0; c < columnCount(); ++c) texts.push_back(c == column ? text : this->text(row, c));
  QString all;
  quint32 at = 0;
  for (int c = 0; c < columnCount(); ++c) {
    all += texts[std::size_t(c)];
    at += quint32(texts[std::size_t(c)].size());
    ends_[endIndex(row, c)] = at;
  }
  rows_[std::size_t(row)] = std::move(all);
}

QList<std::pair<QString, QString>> ImportTable::rowPairs(int row) const {
  QList<std::pair<QString, QString>> pairs;
  pairs.reserve(columnCount());
  for (int c = 0; c < columnCount(); ++c) pairs.append({headers_[c], text(row, c)});
  return pairs;
}

void ImportTable::appendRow(const std::vector<QString>& texts) {
  beginRow();
  for (int c = 0; c < columnCount(); ++c) addText(std::size_t(c) < texts.size() ? QStringView(texts[std::size_t(c)]) : QStringView());
  endRow();
}

void ImportTable::addText(QStringView text) {
  building_.append(text);
  buildingEnds_.push_back(quint32(building_.size()));
}

void ImportTable::addLatin1(std::string_view text) {
  building_.append(QLatin1StringView(text.data(), qsizetype(text.size())));
  buildingEnds_.push_back(quint32(building_.size()));
}

void ImportTable::endRow() {
  buildingEnds_.resize(std::size_t(columnCount()), quint32(building_.size()));
  rows_.emplace_back(building_.constData(), building_.size());  // at its own size; the buffer is reused
  ends_.insert(ends_.end(), buildingEnds_.begin(), buildingEnds_.end());
  beginRow();
}

namespace {

// Writes the text forms of cells into a row under construction. Numbers, dates, times and
// booleans have ASCII text forms and go in without a conversion.
bool addText(const excel::Data* cell, ImportTable& table) {
  const auto& value = cell ? cell->value() : std::optional<excel::CellValue>();
  if (!value) {
    table.addText({});
    return false;
  }
  const std::string t = value->toString();
  const auto kind = value->kind();
  if (kind == excel::CellValueKind::Text || kind == excel::CellValueKind::Formula) table.addText(QString::fromStdString(t));
  else table.addLatin1(t);
  return !t.empty();
}

QString textOf(const excel::Data& cell) {
  return cell.value() ? QString::fromStdString(cell.value()->toString()) : QString();
}

// Takes the sheet's rows as the reader hands them out: row 2 gives the headers, every later row
// with some text under a header becomes a row of the table.
class SheetRows {
 public:
  void add(std::span<const excel::Data> cells) {
    const int row = cells.front().rowIndex();
    if (row < 1) return;
    if (row == 1) {
      // The present, non-empty cells; each keeps its own column.
      QStringList headers;
      for (const excel::Data& cell : cells) {
        QString header = textOf(cell);
        if (header.isEmpty()) continue;
        const auto column = std::size_t(cell.columnIndex());
        if (slotOfColumn_.size() <= column) slotOfColumn_.resize(column + 1, -1);
        slotOfColumn_[column] = int(headers.size());
        headers.append(std::move(header));
      }
      table_ = ImportTable(headers);
      slots_.assign(std::size_t(headers.size()), nullptr);
      return;
    }
    if (slots_.empty()) return;
    std::fill(slots_.begin(), slots_.end(), nullptr);
    for (const excel::Data& cell : cells) {
      const auto column = std::size_t(cell.columnIndex());
      const int slot = column < slotOfColumn_.size() ? slotOfColumn_[column] : -1;
      if (slot >= 0) slots_[std::size_t(slot)] = &cell;
    }
    table_.beginRow();
    bool hasText = false;
    for (const excel::Data* cell : slots_) hasText = addText(cell, table_) || hasText;
    // Rows whose cells are all empty are left out, like rows without a cell.
    if (hasText) table_.endRow();
  }

  ImportRead finish(const excel::SheetSize& size) {
    ImportRead read;
    if (size.maxRows < 2) return read;  // unreadable
    read.table = std::move(table_);
    read.status = read.table.isEmpty() ? ImportRead::Status::empty : ImportRead::Status::ok;
    return read;
  }

 private:
  ImportTable table_;
  std::vector<int> slotOfColumn_;          // per sheet column, its header's column in the table, or -1
  std::vector<const excel::Data*> slots_;  // the row being read, by table column
};

}  // namespace

ImportRead readImportWorkbook(std::string_view bytes) {
  try {
    if (bytes.size() > excel::kMaxFileBytes) return {};
    // Row by row: the sheet's cells are never all in memory next to the table made of them.
    SheetRows rows;
    const excel::SheetSize size =
        excel::Excel::visitFirstSheet(bytes, [&](std::span<const excel::Data> cells) { rows.add(cells); });
    return rows.finish(size);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace info_pages
