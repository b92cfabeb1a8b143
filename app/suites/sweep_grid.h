#pragma once
// The runs of a sweep: every combination of the varied values, each with seeds 1..N. Run r's
// values: the first --vary changes slowest, the seed fastest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "suites/vary.h"

namespace sc {

// A sweep may hold at most this many runs: a slip in a --vary list should not start a
// month of work.
inline constexpr size_t kMaxSweepRuns = 1'000'000;

struct SweepGrid {
  std::vector<Vary> varies;
  int64_t seeds = 1;

  // The number of runs; 0 when it would be more than kMaxSweepRuns.
  size_t size() const;
  // Which value of each vary run r takes.
  std::vector<size_t> Values(size_t run) const;
  uint64_t Seed(size_t run) const;
  // "run", each varied path, "seed": the first cells of the CSV.
  std::vector<std::string> KeyHeader() const;
  // Run r's first cells: its number, its values as written, its seed.
  std::vector<std::string> KeyCells(size_t run) const;
  // What names run r whatever else the grid holds: its values and its seed, for --shard.
  std::string Name(size_t run) const;
};

}  // namespace sc
