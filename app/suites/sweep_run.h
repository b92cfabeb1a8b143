#pragma once
// One run of a sweep: the scene loaded afresh, the varied members set at time 0 as a script's
// `set` steps would be, the autopilot playing it with the run's seed, and its figures.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "run/script.h"
#include "suites/sweep_figures.h"
#include "suites/vary.h"

namespace sc {

class Registry;

// The set steps of one combination (`at[i]` picks the value of varies[i]), read as a script's
// steps are read, so a slip in a path is told as a script's is. Nullopt, with one message a
// problem ("--vary 'TEXT': ..."), when any is wrong.
std::optional<std::vector<Step>> VarySteps(const Registry& registry,
                                           const std::vector<Vary>& varies,
                                           const std::vector<size_t>& at,
                                           std::vector<std::string>& problems);

struct SweepRun {
  std::string scene;
  double seconds = 60;
  uint64_t seed = 1;
  std::vector<Step> sets;
};

// The run's figures; nullopt when it was stopped by bad input (a set the scene cannot take,
// say), with the runner's words in `err`.
std::optional<Figures> PlaySweepRun(const Registry& registry, const SweepRun& run,
                                    std::ostream& err);

}  // namespace sc
