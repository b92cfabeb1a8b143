#pragma once
// Debug log sink. Lines are kept in order until the runner (or viewer) takes them.
#include <string>
#include <utility>
#include <vector>

namespace sc {

class Log {
 public:
  void Debug(std::string line) { lines_.push_back(std::move(line)); }
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace sc
