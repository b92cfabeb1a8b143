/*
 * Appends a sweep's CSV rows to standard output or to a file, and on resume works out how many of
 * its runs the file already holds. Open picks the stream; when resuming an existing file it first
 * has ReadBack match the rows against the expected runs, which fills the stored header and the
 * count of done runs. Write then goes to the picked stream, so it needs an Open that returned
 * true: before that the stream pointer is null.
 */
#include "suites/sweep_file.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "suites/csv.h"

namespace sc {

namespace {

namespace fs = std::filesystem;

bool ReadAll(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

bool SweepFile::Open(const std::string& path, bool resume, const SweepGrid& grid,
                     const std::vector<size_t>& runs, std::string& why) {
  path_ = path;
  if (path.empty() || path == "-") {
    if (resume) {
      why = "--resume reads back the rows of an --out file";
      return false;
    }
    out_ = &std::cout;
    return true;
  }
  std::error_code ec;
  bool exists = fs::exists(path, ec);
  // An existing file of zero bytes is taken even without --resume, as it holds no rows to lose.
  if (exists && !resume && fs::file_size(path, ec) > 0) {
    why = "--out " + path + " exists: give --resume to go on with it, or remove it";
    return false;
  }
  if (exists && resume && !ReadBack(path, grid, runs, why)) return false;
  // Opened after ReadBack, which may shorten the file; append mode then puts new rows right after
  // the last whole one.
  file_.open(path, std::ios::binary | std::ios::app);
  if (!file_) {
    why = "--out " + path + ": cannot write the file";
    return false;
  }
  out_ = &file_;
  return true;
}

// The rows already there must be the first runs of this sweep, in order. A last line cut off
// by an interruption is dropped (its run is made again).
bool SweepFile::ReadBack(const std::string& path, const SweepGrid& grid,
                         const std::vector<size_t>& runs, std::string& why) {
  std::string text;
  if (!ReadAll(path, text)) {
    why = "--out " + path + ": cannot read the file to resume it";
    return false;
  }
  // For "run,seed\n0,1\n1," the last line break is at index 12, so whole is 13 and the two bytes
  // "1," are cut. With no line break at all the file is cut to nothing, header_ stays empty, and
  // Write puts the header out again.
  size_t whole = text.rfind('\n');
  whole = whole == std::string::npos ? 0 : whole + 1;
  if (whole < text.size()) {
    std::error_code ec;
    fs::resize_file(path, whole, ec);
    if (ec) {
      why = "--out " + path + ": cannot drop its unfinished last line: " + ec.message();
      return false;
    }
  }
  std::istringstream lines(text.substr(0, whole));
  std::string line;
  std::vector<std::string> cells;
  size_t lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    if (lineNo == 1) {
      header_ = line + "\n";
      continue;
    }
    // Past the last expected run there is no key to build: cells merely fills the other branch,
    // and the test below is already false, so surplus rows are refused.
    std::vector<std::string> key = done_ < runs.size() ? grid.KeyCells(runs[done_]) : cells;
    // Just the leading key cells are compared; the figures after them are taken as they are.
    bool ours = done_ < runs.size() && ParseCsvRow(line, cells) && cells.size() >= key.size() &&
                std::equal(key.begin(), key.end(), cells.begin());
    if (!ours) {
      why = "--out " + path + ":" + std::to_string(lineNo) +
            ": this row is not the next run of this sweep (the same scene, --vary, --seeds "
            "and --shard make the same runs); resume with the options that wrote the file";
      return false;
    }
    ++done_;
  }
  return true;
}

bool SweepFile::Write(const std::string& header, const std::string& row, std::string& why) {
  // After a resume header_ comes from the file, so the header is not written twice. ReadBack adds
  // the "\n" that getline took off because the comparison includes it.
  if (header_.empty()) {
    header_ = header;
    *out_ << header;
  } else if (header_ != header) {
    why = (path_.empty() || path_ == "-" ? std::string("the runs") : "--out " + path_) +
          " have other columns than this run: " + header;
    return false;
  }
  *out_ << row << std::flush;
  if (!*out_) {
    why = "cannot write the row to " + (path_.empty() ? std::string("standard output") : path_);
    return false;
  }
  return true;
}

}  // namespace sc
