/*
 * Writes cells as CSV rows and reads one row back, with ParseCsvRow undoing the quoting that
 * CsvCell applies.
 */
#include "suites/csv.h"

namespace sc {

std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvRow(const std::vector<std::string>& cells) {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    out += CsvCell(cells[i]);
  }
  return out + "\n";
}

// Quotes are special only at a cell's start. `"a ""b""",c` gives `a "b"` and `c`; an empty line
// gives one empty cell. On false, `cells` may already hold the earlier ones.
bool ParseCsvRow(const std::string& line, std::vector<std::string>& cells) {
  cells.clear();
  std::string cell;
  size_t i = 0;
  while (true) {
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) return false;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += line[i++];
      }
      if (i < line.size() && line[i] != ',') return false;
    } else {
      while (i < line.size() && line[i] != ',') cell += line[i++];
    }
    cells.push_back(std::move(cell));
    cell.clear();
    // Tested before the comma is skipped, so `a,` goes round once more and yields a last empty
    // cell.
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

}  // namespace sc
