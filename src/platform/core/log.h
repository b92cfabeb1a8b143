#pragma once
// Debug log sink. Lines are kept in order until the runner (or viewer) takes them; with a sink
// set, each line goes to it at once instead, so a trace can put it among the other lines in
// the order things happened.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sc {

class Log {
 public:
  void Debug(std::string line) {
    if (sink_)
      sink_(std::move(line));
    else
      lines_.push_back(std::move(line));
  }
  void SetSink(std::function<void(std::string)> sink) { sink_ = std::move(sink); }
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::function<void(std::string)> sink_;
};

}  // namespace sc
