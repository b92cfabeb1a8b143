#pragma once
// What one `sugarcorn run` child said, read for a person: passed or not, and the first thing
// that went wrong in one line.
#include <string>

#include "suites/child_pool.h"
#include "suites/scene_cases.h"

namespace sc {

class Registry;

struct CaseOutcome {
  enum Kind { Passed, Failed, Broken } kind = Passed;
  std::string first;  // the first failure, "FILE:LINE:COL: ..." where the file tells
  std::string traceTail;
};

// The runner names a failed expectation by its step ("steps[3]"); the script's own line and
// column are read back from the script for the message.
CaseOutcome ReadOutcome(const Registry& registry, const SceneCase& c, const ChildResult& r);

// The last `lines` lines of a file (empty when it cannot be read).
std::string FileTail(const std::string& path, size_t lines);

}  // namespace sc
