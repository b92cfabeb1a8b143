#pragma once
// Where a sweep's rows go: a CSV file (or standard output), one row a finished run, flushed
// as it is written, in grid order. With --resume the file already holds the first runs of
// this same sweep; they are read back and not run again.
#include <cstddef>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

#include "suites/sweep_grid.h"

namespace sc {

class SweepFile {
 public:
  // `runs`: the runs this sweep makes, in order. Sets how many of them the file already holds.
  // False (with the reason in `why`) when the file cannot be written, exists without
  // --resume, or holds rows that are not this sweep's.
  bool Open(const std::string& path, bool resume, const SweepGrid& grid,
            const std::vector<size_t>& runs, std::string& why);
  size_t done() const { return done_; }
  // Writes the header before the first row, and checks it against the file's own.
  bool Write(const std::string& header, const std::string& row, std::string& why);

 private:
  bool ReadBack(const std::string& path, const SweepGrid& grid, const std::vector<size_t>& runs,
                std::string& why);

  std::ofstream file_;
  std::ostream* out_ = nullptr;
  std::string header_;  // the file's header, once there is one
  std::string path_;
  size_t done_ = 0;
};

}  // namespace sc
