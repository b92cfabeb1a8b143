/*
 * Joins several CSV files of one sweep into one, ordered by run number. Add reads each file in
 * turn into a shared Merge, which holds the first header seen and a map of rows. Output starts
 * after every file has been accepted, so a refused file leaves the output stream untouched.
 */
#include "suites/sweep_merge.h"

#include <charconv>
#include <fstream>
#include <map>
#include <ostream>

namespace sc {

namespace {

struct Merge {
  std::string header, headerFile;
  std::map<uint64_t, std::string> rows;  // by run number, each line with its "\n"
};

// The digits must reach right up to the comma: "12,a" gives 12, while "12x,a", ",a" and a line
// without a comma are refused.
bool RunNumber(const std::string& line, uint64_t& run) {
  size_t comma = line.find(',');
  if (comma == 0 || comma == std::string::npos) return false;
  auto [end, ec] = std::from_chars(line.data(), line.data() + comma, run);
  return ec == std::errc() && end == line.data() + comma;
}

bool Add(const std::string& path, Merge& m, std::ostream& err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << "sugarcorn sweep-merge: " << path << ": cannot read the file\n";
    return false;
  }
  std::string line;
  for (size_t n = 1; std::getline(in, line); ++n) {
    std::string where = path + ":" + std::to_string(n) + ": ";
    // getline meets the end of the file while still delivering a line just when that line has no
    // line break, the mark of a row cut short.
    if (in.eof()) {
      err << "sugarcorn sweep-merge: " << where
          << "the last line is cut off (an interrupted sweep: resume it with --resume first)\n";
      return false;
    }
    if (n == 1) {
      if (m.header.empty()) {
        m.header = line;
        m.headerFile = path;
      } else if (line != m.header) {
        err << "sugarcorn sweep-merge: " << where << "its columns differ from " << m.headerFile
            << "'s: not shards of one sweep\n";
        return false;
      }
      continue;
    }
    uint64_t run = 0;
    if (!RunNumber(line, run)) {
      err << "sugarcorn sweep-merge: " << where << "expected a row starting with its run number\n";
      return false;
    }
    // The map sorts by number, so run 10 follows run 9. The same run given twice with identical
    // text is kept once.
    auto [it, added] = m.rows.emplace(run, line + "\n");
    if (!added && it->second != line + "\n") {
      err << "sugarcorn sweep-merge: " << where << "run " << run
          << " is in two files with other figures\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int SweepMerge(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  Merge m;
  for (const std::string& f : files) {
    if (!Add(f, m, err)) return 2;
  }
  // When no file held a header there is nothing to write, and that counts as success.
  if (m.header.empty()) return 0;
  out << m.header << "\n";
  for (const auto& [run, row] : m.rows) out << row;
  out << std::flush;
  return out ? 0 : 2;
}

}  // namespace sc
