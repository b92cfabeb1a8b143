#include "suites/case_outcome.h"

#include <deque>
#include <fstream>
#include <sstream>

namespace sc {

namespace {

constexpr std::string_view kPrefix = "sugarcorn: ";
constexpr std::string_view kExpectationFailed = "expectation failed (";

std::string FirstLine(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) return line;
  }
  return "";
}

// The runner's "sugarcorn: SCRIPT:LINE:COL: expectation failed (steps[3]): {...}", from the
// script's place on.
std::string FirstFailure(const ChildResult& r) {
  if (!r.Failure().empty()) return r.Failure();
  std::istringstream in(r.err);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, kPrefix.size(), kPrefix) == 0 &&
        line.find(kExpectationFailed) != std::string::npos) {
      return line.substr(kPrefix.size());
    }
  }
  std::string first = FirstLine(r.err);
  return first.empty() ? "exit status " + std::to_string(r.status) : first;
}

}  // namespace

std::string FileTail(const std::string& path, size_t lines) {
  std::ifstream in(path, std::ios::binary);
  std::deque<std::string> last;
  std::string line;
  while (std::getline(in, line)) {
    last.push_back(std::move(line));
    if (last.size() > lines) last.pop_front();
  }
  std::string out;
  for (const std::string& l : last) out += l + "\n";
  return out;
}

CaseOutcome ReadOutcome(const ChildResult& r) {
  CaseOutcome o;
  if (r.status == 0) return o;
  // A run that could not judge (bad input) is not a failed case but a broken one.
  o.kind = r.status == 2 ? CaseOutcome::Broken : CaseOutcome::Failed;
  o.first = FirstFailure(r);
  return o;
}

}  // namespace sc
