#include "suites/case_outcome.h"

#include <deque>
#include <fstream>
#include <sstream>
#include <vector>

#include "run/script.h"

namespace sc {

namespace {

constexpr std::string_view kExpectationFailed = "sugarcorn: expectation failed (";

std::string FirstLine(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) return line;
  }
  return "";
}

// "sugarcorn: expectation failed (steps[3]): {...}" as "SCRIPT:LINE:COL: steps[3]: {...}".
std::string PlaceExpectation(const Registry& registry, const std::string& script,
                             const std::string& line) {
  size_t open = kExpectationFailed.size();
  size_t close = line.find("): ", open);
  if (close == std::string::npos) return line;
  std::string where = line.substr(open, close - open);
  std::string place = script;
  std::vector<FileProblem> problems;
  if (std::optional<Script> s = ReadScript(script, registry, problems)) {
    for (const Step& step : s->steps) {
      if (step.where != where || step.line == 0) continue;
      place += ":" + std::to_string(step.line) + ":" + std::to_string(step.column);
      break;
    }
  }
  return place + ": expectation failed (" + where + "): " + line.substr(close + 3);
}

std::string FirstFailure(const Registry& registry, const SceneCase& c, const ChildResult& r) {
  if (!r.Failure().empty()) return r.Failure();
  std::istringstream in(r.err);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, kExpectationFailed.size(), kExpectationFailed) == 0) {
      return PlaceExpectation(registry, c.script, line);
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

CaseOutcome ReadOutcome(const Registry& registry, const SceneCase& c, const ChildResult& r) {
  CaseOutcome o;
  if (r.status == 0) return o;
  // A run that could not judge (bad input) is not a failed case but a broken one.
  o.kind = r.status == 2 ? CaseOutcome::Broken : CaseOutcome::Failed;
  o.first = FirstFailure(registry, c, r);
  return o;
}

}  // namespace sc
