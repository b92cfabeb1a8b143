#pragma once
// The k of "Name[k]" in an object's path: how many siblings before it share its name. A small
// level is counted as it stands; a big one is counted once, for all its members together, and
// the counts are kept while no path changes (the scene's path epoch: a rename, a move or a
// destroy), so writing the paths of many namesakes costs one pass. Objects added at the end of
// a level meanwhile are counted on from where its count stopped.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sc {

class GameObject;

class Namesakes {
 public:
  int Before(const GameObject& object, uint64_t epoch);

 private:
  struct Level {
    std::unordered_map<std::string_view, uint32_t> seen;  // by name, over [0, counted)
    std::vector<uint32_t> before;                         // the answer at each position
  };
  template <class List>
  int Count(const void* key, const List& list, size_t at, std::string_view name);

  std::unordered_map<const void*, Level> levels_;
  uint64_t epoch_ = 0;
};

}  // namespace sc
