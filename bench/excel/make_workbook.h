#pragma once

#include <string>

// Writes the benchmark workbook: one sheet of `rows` rows by 10 columns (texts through shared
// strings, integers, reals, dates and date-times) and a header row; with `noteRow` a row of one
// note comes first, as in the import workbooks.
void makeBenchWorkbook(const std::string& path, int rows, bool noteRow = false);
