#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <string_view>
#include <utility>
#include <vector>

namespace info_pages {

// The rows read from a workbook: the header texts of the kept columns and one text per kept column
// and data row. The editing grid writes into it; a row becomes a record's header and text pairs.
class ImportTable {
 public:
  ImportTable() = default;
  explicit ImportTable(QStringList headers) : headers_(std::move(headers)) {}

  const QStringList& headers() const { return headers_; }
  int columnCount() const { return int(headers_.size()); }
  int rowCount() const { return columnCount() ? int(cells_.size() / std::size_t(columnCount())) : 0; }
  bool isEmpty() const { return cells_.empty(); }

  const QString& text(int row, int column) const { return cells_[index(row, column)]; }
  void setText(int row, int column, QString text) { cells_[index(row, column)] = std::move(text); }
  // One header and text pair per column, in column order (a header may occur twice).
  QList<std::pair<QString, QString>> rowPairs(int row) const;

  // Appends a row of columnCount() texts.
  void appendRow(std::vector<QString>&& texts);
  void reserveRows(std::size_t n) { cells_.reserve(n * std::size_t(columnCount())); }

 private:
  std::size_t index(int row, int column) const { return std::size_t(row) * std::size_t(columnCount()) + std::size_t(column); }

  QStringList headers_;
  std::vector<QString> cells_;  // row-major
};

struct ImportRead {
  enum class Status {
    ok,          // rows were kept
    empty,       // no data row holds any text
    unreadable,  // not an XLSX workbook the reader opens, too large, or fewer than 2 rows
  };
  Status status = Status::unreadable;
  ImportTable table;
};

// Reads the first sheet of a workbook: row 1 is a note and is not read, row 2 holds the headers,
// every later row with some text becomes a row. A column whose header cell is absent or empty is
// skipped, so the data stays under its own header. Never throws.
ImportRead readImportWorkbook(std::string_view bytes);

}  // namespace info_pages
