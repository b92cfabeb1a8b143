#pragma once
// What the autopilot sees of the customer staging and the material effects, counted by edges
// between two looks (Observe once per frame):
//   a bomb has exploded when its body's material reaches its dissolved value;
//   a demand bubble is shown when it comes on, and has popped out when it goes off shrunk to
//   nothing (one hidden at once by a key, at full size, has not);
//   a rim light is switched when the first material of a highlight flips its switch.
#include <vector>

#include "platform/core/ref.h"

namespace sc {

class GameObject;
class BombController;
class CustomerCenimaticManager;
class Highlight;

struct StagingCounts {
  int bombsExploded = 0;
  int demandsShown = 0;
  int demandsPopped = 0;
  int rimSwitches = 0;
};

class StagingWatch {
 public:
  // Called for every object of the scene while the farm is searched.
  void Find(GameObject& o);
  // What shows at the start is the baseline, not something that happened.
  void ResetCounts() { counts_ = StagingCounts(); }
  void Observe();
  // True when the farm has something the staging keys act on.
  bool any() const { return !bombs_.empty() || !stagings_.empty() || !highlights_.empty(); }
  const StagingCounts& counts() const { return counts_; }

 private:
  struct WatchedBomb {
    Ref<BombController> bomb;
    bool gone = false;
  };
  struct WatchedDemand {
    Ref<GameObject> bubble;
    bool shown = false;
  };
  struct WatchedHighlight {
    Ref<Highlight> highlight;
    float lastSwitch = 0;
    bool seen = false;
  };
  std::vector<WatchedBomb> bombs_;
  std::vector<Ref<CustomerCenimaticManager>> stagings_;
  std::vector<WatchedDemand> demands_;
  std::vector<WatchedHighlight> highlights_;
  StagingCounts counts_;
};

}  // namespace sc
