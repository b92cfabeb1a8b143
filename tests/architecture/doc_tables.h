#pragma once
// The include arrows as docs/architecture.md writes them: a table's rows, each a folder (its
// first cell) and the names its arrow column lists in backticks. The page is the one source;
// the tests read it rather than a copy.
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sc::test {

inline std::vector<std::string> TableCells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  std::getline(in, cell, '|');  // before the first bar
  while (std::getline(in, cell, '|')) cells.push_back(cell);
  if (!cells.empty() && cells.back().find_first_not_of(" \t") == std::string::npos)
    cells.pop_back();
  return cells;
}

// Names in backticks, a folder's trailing slash left out: "`harvest/`, `game_types.h`".
inline std::set<std::string> BacktickedNames(const std::string& cell) {
  std::set<std::string> out;
  const std::regex name("`([^`]+)`");
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator();
       ++it) {
    std::string n = (*it)[1].str();
    if (!n.empty() && n.back() == '/') n.pop_back();
    out.insert(n);
  }
  return out;
}

// The table whose header row starts with `firstHeader`: for each row, its folder (the first
// cell's name, `app/run/` read as `run`) and the names in column `column` (0 is the first).
// `expand` stands for a phrase the cell may use instead of names ("the game folders"); `nth`
// picks a later table with the same header (0 is the first).
inline std::map<std::string, std::set<std::string>> ReadArrowTable(
    const std::string& page, const std::string& firstHeader, size_t column,
    const std::map<std::string, std::set<std::string>>& expand = {}, size_t nth = 0) {
  std::map<std::string, std::set<std::string>> rows;
  std::ifstream in(page);
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    std::vector<std::string> cells = TableCells(line);
    if (!inTable) {
      bool header = !cells.empty() && cells[0].find(firstHeader) != std::string::npos &&
                    cells[0].find('`') == std::string::npos;
      if (header && nth-- == 0) inTable = true;
      continue;
    }
    if (cells.empty()) break;                                 // the table ended
    if (cells[0].find("---") != std::string::npos) continue;  // the rule under the header
    std::set<std::string> folder = BacktickedNames(cells[0]);
    if (folder.size() != 1 || cells.size() <= column) continue;
    std::string key = *folder.begin();
    if (key.rfind("app/", 0) == 0) key = key.substr(4);
    std::set<std::string> names = BacktickedNames(cells[column]);
    for (const auto& [phrase, more] : expand) {
      if (cells[column].find(phrase) != std::string::npos) names.insert(more.begin(), more.end());
    }
    rows[key] = names;
  }
  return rows;
}

}  // namespace sc::test
