#pragma once
// What `sugarcorn run` was asked for on the command line. Unset values come from the script,
// then from the defaults (1/60 s frames, 10 s runs, the scene's own seed).
#include <cstdint>
#include <optional>
#include <string>

namespace sc {

struct RunOptions {
  std::string scene;
  std::string script;    // empty: no script
  std::string trace;     // empty: no trace file; "-": standard output
  std::string settings;  // empty or ":memory:": kept in memory, nothing inherited or left
  std::optional<double> dt;
  std::optional<double> seconds;
  // How long without --seconds or a script's duration; 0: as long as a run may be (the viewer,
  // which a person ends by closing its window).
  double fallbackSeconds = 10;
  std::optional<uint64_t> seed;
  bool editor = false;
  bool strict = false;
  // Each time a component turns something away, an "explain" line in the trace (why not?).
  bool explain = false;
};

}  // namespace sc
