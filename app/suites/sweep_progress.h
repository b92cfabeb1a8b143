#pragma once
// The line a sweep keeps on standard error: runs done, runs a second, the time left.
#include <chrono>
#include <cstddef>
#include <iosfwd>

namespace sc {

class SweepProgress {
 public:
  SweepProgress(std::ostream& out, size_t total, size_t already);
  // One more run done; a line at most once a second, and at the last run.
  void RunDone();

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream* out_;
  size_t total_, already_, done_;
  Clock::time_point start_, lastLine_;
};

}  // namespace sc
