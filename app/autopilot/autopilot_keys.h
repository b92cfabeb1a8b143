#pragma once
// The autopilot's keys for the customer staging and the material effects: pressed in a fixed
// order, mostly a second or more apart, while it harvests (the character is out in the
// fields and no station is on, so the egg stove's S finds it switched off). The schedule runs
// on harvest time only and waits out the deliveries.
//
//   rim light on, the bomb (Q twice, the second ignored), the juice demand, the two things,
//   the popcorn demand, the two emojis, the egg demand, rim light off, the bomb again.
// Each demand is left to pop out by itself before the next key, and the emoji keys (which
// hide every demand) come between two demands.
#include <cstddef>

namespace sc {

class Scene;

class KeyShow {
 public:
  // Before a frame: presses the next key when its time has come. `harvesting` says whether
  // the autopilot is in the fields; only that time counts.
  void BeforeFrame(Scene& scene, bool harvesting);
  size_t pressed() const { return next_; }
  bool done() const;

 private:
  double harvestTime_ = 0;
  double lastLook_ = 0;  // game time of the last look
  bool wasHarvesting_ = false;
  size_t next_ = 0;
};

}  // namespace sc
