/*
 * Numbers the combinations of a sweep like a count with mixed digits, so a run number alone gives
 * back its values and seed. The seed is the lowest digit and the first vary the highest. Values
 * and Seed take a number apart, and KeyCells and Name turn the parts into text. Call these for a
 * grid whose size() is not 0, since they divide by the number of seeds and of values.
 */
#include "suites/sweep_grid.h"

namespace sc {

size_t SweepGrid::size() const {
  if (seeds < 1) return 0;
  size_t n = static_cast<size_t>(seeds);
  // The loop below does not run for a grid without varies, so the seeds need their own limit here.
  if (n > kMaxSweepRuns) return 0;
  for (const Vary& v : varies) {
    // Checked before multiplying, so the count cannot wrap.
    if (v.values.empty() || n > kMaxSweepRuns / v.values.size()) return 0;
    n *= v.values.size();
  }
  return n;
}

std::vector<size_t> SweepGrid::Values(size_t run) const {
  std::vector<size_t> at(varies.size());
  // With 2 seeds and varies of 2 and 3 values, run 9 leaves rest 4: the second vary takes 4 % 3 =
  // 1, the first takes 1 % 2 = 1, and the seed is 9 % 2 + 1 = 2.
  size_t rest = run / static_cast<size_t>(seeds);
  for (size_t i = varies.size(); i-- > 0;) {
    at[i] = rest % varies[i].values.size();
    rest /= varies[i].values.size();
  }
  return at;
}

uint64_t SweepGrid::Seed(size_t run) const {
  return run % static_cast<size_t>(seeds) + 1;
}

std::vector<std::string> SweepGrid::KeyHeader() const {
  std::vector<std::string> cells{"run"};
  for (const Vary& v : varies) cells.push_back(v.path);
  cells.push_back("seed");
  return cells;
}

std::vector<std::string> SweepGrid::KeyCells(size_t run) const {
  std::vector<std::string> cells{std::to_string(run)};
  std::vector<size_t> at = Values(run);
  for (size_t i = 0; i < varies.size(); ++i) cells.push_back(varies[i].labels[at[i]]);
  cells.push_back(std::to_string(Seed(run)));
  return cells;
}

std::string SweepGrid::Name(size_t run) const {
  std::string name;
  std::vector<size_t> at = Values(run);
  for (size_t i = 0; i < varies.size(); ++i) {
    name += varies[i].path + "=" + varies[i].labels[at[i]] + ";";
  }
  return name + "seed=" + std::to_string(Seed(run));
}

}  // namespace sc
