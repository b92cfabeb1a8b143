#pragma once
// What one `sugarcorn run` child said, read for a person: passed or not, and the first thing
// that went wrong in one line.
#include <string>

#include "suites/child_pool.h"

namespace sc {

struct CaseOutcome {
  enum Kind { Passed, Failed, Broken } kind = Passed;
  std::string first;  // the first failure, "FILE:LINE:COL: ..." where the file tells
  std::string traceTail;
};

// A failed expectation is named as the runner names it: the script's place, then the step.
CaseOutcome ReadOutcome(const ChildResult& r);

// The last `lines` lines of a file (empty when it cannot be read).
std::string FileTail(const std::string& path, size_t lines);

}  // namespace sc
