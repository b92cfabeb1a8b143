#pragma once
// `sugarcorn sweep SCENE`: the autopilot plays the scene once for each combination of the
// varied values and each seed, in parallel child processes of this binary, one CSV row a run.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sc {

class Registry;

struct SweepOptions {
  std::string scene;
  std::vector<std::string> vary;
  int64_t seeds = 1;
  double seconds = 60;
  int jobs = 0;       // 0: one per processor
  std::string shard;  // empty: every run
  std::string out;    // empty or "-": standard output
  bool resume = false;
  std::optional<int64_t> run;  // only this run, here, its figures on `out` (what a child does)
};

// 0 every run made its row, 2 bad input (a --vary the scene cannot take, a file that is not
// this sweep's) or a run that gave no row.
int Sweep(const Registry& registry, const SweepOptions& options, std::ostream& out,
          std::ostream& err);

}  // namespace sc
