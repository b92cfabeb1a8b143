#pragma once
// Notices when a file on disk changes (its modification time or its size), so the window can
// load a scene again that was saved in an editor beside it.
#include <cstdint>
#include <string>

namespace sc::view {

class FileWatch {
 public:
  explicit FileWatch(std::string path);
  // True once for each change since the last call (a file gone counts as one).
  bool Changed();
  // The file as it is now is known (the window wrote it): not a change.
  void Accept();

 private:
  struct Stamp {
    int64_t time = 0;
    int64_t size = -1;
    bool operator==(const Stamp&) const = default;
  };
  Stamp Now() const;

  std::string path_;
  Stamp seen_;
};

}  // namespace sc::view
