#pragma once
// The CSV of a sweep: comma-separated cells, a cell quoted when it holds a comma, a quote or a
// line break (its quotes doubled), one row a line ending in "\n".
#include <string>
#include <vector>

namespace sc {

std::string CsvCell(const std::string& text);
std::string CsvRow(const std::vector<std::string>& cells);
// One line without its "\n"; false when a quote is left open or stray text follows one.
bool ParseCsvRow(const std::string& line, std::vector<std::string>& cells);

}  // namespace sc
