/*
 * Counts finished runs and prints the speed and the time left, at most once a second until the
 * total is reached.
 */
#include "suites/sweep_progress.h"

#include <cstdio>
#include <ostream>

namespace sc {

SweepProgress::SweepProgress(std::ostream& out, size_t total, size_t already)
    : out_(&out),
      total_(total),
      already_(already),
      done_(already),
      start_(Clock::now()),
      lastLine_(start_) {}

void SweepProgress::RunDone() {
  ++done_;
  Clock::time_point now = Clock::now();
  // The last run skips the wait, so the closing line always appears.
  if (done_ < total_ && now - lastLine_ < std::chrono::seconds(1)) return;
  lastLine_ = now;
  double seconds = std::chrono::duration<double>(now - start_).count();
  // Only the runs made now count for the speed: those resumed took no time.
  double rate = seconds > 0 ? static_cast<double>(done_ - already_) / seconds : 0;
  // With 100 runs, 40 resumed and 20 made in 10 s, the rate is 2 and the 40 left take 20 s. A rate
  // of 0 gives 0 rather than a division by zero.
  double left = rate > 0 ? static_cast<double>(total_ - done_) / rate : 0;
  char line[160];
  std::snprintf(line, sizeof line, "sugarcorn sweep: %zu/%zu runs, %.1f runs/s, %.0f s left\n",
                done_, total_, rate, left);
  *out_ << line << std::flush;
}

}  // namespace sc
