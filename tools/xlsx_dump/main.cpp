// xlsx_dump FILE.xlsx: every cell of the first sheet that has a value, one a line,
// ROW<TAB>COLUMN<TAB>KIND<TAB>TEXT with zero-based indexes; or "error: MESSAGE" and exit code 1.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "excel/excel.h"

namespace {

std::string escaped(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

int fail(const std::string& message) {
  std::cout << "error: " << escaped(message) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: xlsx_dump FILE.xlsx");
  // A directory or a special file is named as such (a FIFO would also never end).
  std::error_code ec;
  const auto status = std::filesystem::status(argv[1], ec);
  if (!ec && std::filesystem::is_directory(status))
    return fail(std::string("cannot open ") + argv[1] + ": is a directory");
  if (!ec && !std::filesystem::is_regular_file(status))
    return fail(std::string("cannot open ") + argv[1] + ": not a regular file");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return fail(std::string("cannot open ") + argv[1]);
  // One byte past the reader's file limit is enough for it to refuse the file.
  std::string bytes;
  bytes.resize((64u << 20) + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  try {
    const excel::Excel workbook = excel::Excel::decodeBytes(bytes);
    const auto tables = workbook.tables();
    std::string out;
    for (const excel::Data& cell : tables.front().second->cells()) {
      if (!cell.value()) continue;
      out += std::to_string(cell.rowIndex());
      out += '\t';
      out += std::to_string(cell.columnIndex());
      out += '\t';
      out += excel::kindName(cell.value()->kind());
      out += '\t';
      out += escaped(cell.value()->toString());
      out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return 0;
}
