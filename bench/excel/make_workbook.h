#pragma once

#include <string>

// Writes the benchmark workbook: one sheet of `rows` rows by 10 columns (texts through shared
// strings, integers, reals, dates and date-times) and a header row.
void makeBenchWorkbook(const std::string& path, int rows);
