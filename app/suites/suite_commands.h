#pragma once
// The commands for many runs at once: test-scenes, sweep, sweep-merge and sweep-plot, added
// to the command line; after parsing, Run does the one that was asked for.
#include <memory>
#include <optional>

namespace CLI {
class App;
}

namespace sc {

class SuiteCommands {
 public:
  explicit SuiteCommands(CLI::App& app);
  ~SuiteCommands();
  // The exit status of the command that was parsed; nullopt when it was none of these.
  std::optional<int> Run() const;

 private:
  struct Parsed;
  std::unique_ptr<Parsed> parsed_;
};

}  // namespace sc
