#pragma once
// One crusher blade: once released it goes up to yVal and down to yStartVal at its mover's
// speed, for ever, turning in the frame it lands on each end. Its BladeMover drives it.
#include "game_common/blade_state.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sc {

class Registry;
class BladeMover;

class BladeScript : public Component {
 public:
  Ref<BladeMover> bladeMover;
  float yVal = 0;
  float yStartVal = 0;
  BladeState currentBladeState = BladeState::MovingUp;

  static void Register(Registry& r);

  void CustomUpdate();
  void MovingUp();
  void MovingDown();
  bool IsReachedPosition(Vec3 target) const;

 private:
  // Moves towards the local height `y` and tells whether the blade is there.
  bool MoveToHeight(float y);

  Vec3 pos;
};

}  // namespace sc
