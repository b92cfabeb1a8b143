/*
 * Moves a blade between two local heights as a small state machine. Each CustomUpdate takes one
 * step towards the end that the state names, and the step that lands there flips the state for the
 * next call. Both directions share MoveToHeight, which reads the speed from the mover.
 */
#include "machines/blade_script.h"

#include "machines/blade_mover.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"

namespace sc {

void BladeScript::CustomUpdate() {
  switch (currentBladeState) {
    case BladeState::MovingDown:
      MovingDown();
      break;
    case BladeState::MovingUp:
      MovingUp();
      break;
    // Nothing in this class leaves None; the state has to be set from outside.
    case BladeState::None:
      break;
  }
}

// What remains of a step is dropped on landing: with 0.02 left to go and a step of 0.05, the blade
// stops at yVal and starts down on the next call.
void BladeScript::MovingUp() {
  if (MoveToHeight(yVal)) currentBladeState = BladeState::MovingDown;
}

void BladeScript::MovingDown() {
  if (MoveToHeight(yStartVal)) currentBladeState = BladeState::MovingUp;
}

bool BladeScript::MoveToHeight(float y) {
  Transform& self = transform();
  Vec3 local = self.localPosition();
  // Only the height is replaced; x and z come from the blade's present place, so it stays in its
  // column.
  pos = {local.x, y, local.z};
  // At speed 2.5 a frame of 0.02 seconds gives a step of 0.05, so the 0.7 from 1.5 up to 2.2 takes
  // about 14 frames.
  float step = bladeMover->speed * static_cast<float>(scene().time().deltaTime);
  self.SetLocalPosition(MoveTowards(local, pos, step));
  return IsReachedPosition(pos);
}

// Exactly there: the step-limited move lands on the goal once it is within reach.
bool BladeScript::IsReachedPosition(Vec3 target) const {
  // A distance is not negative, so this holds only for equal positions. It relies on MoveToHeight
  // not stepping past the goal.
  return Distance(transform().localPosition(), target) <= 0;
}

void BladeScript::Register(Registry& r) {
  r.Component<BladeScript>("BladeScript")
      .Describe("One crusher blade, going up and down for ever once released.")
      .Field("bladeMover", &BladeScript::bladeMover)
      .Doc("The mover whose speed the blade moves at.")
      .Field("yVal", &BladeScript::yVal)
      .Doc("The local height the blade goes up to; the farm uses 2.2.")
      .Field("yStartVal", &BladeScript::yStartVal)
      .Doc("The local height the blade comes down to; the farm uses 1.5.")
      .Field("currentBladeState", &BladeScript::currentBladeState)
      .Doc(
          "Where the blade heads; None stands still until the mover releases it (MovingUp). It "
          "turns on the frame it lands on each end.")
      .Private("pos", &BladeScript::pos)
      .Doc("The local position the blade heads for now.")
      .Op("CustomUpdate", &BladeScript::CustomUpdate)
      .Doc("One frame of the blade, called by its mover: moves it the way it heads.")
      .Op("MovingUp", &BladeScript::MovingUp)
      .Doc("Moves one frame's step up towards yVal; there, the blade heads down.")
      .Op("MovingDown", &BladeScript::MovingDown)
      .Doc("Moves one frame's step down towards yStartVal; there, the blade heads up.")
      .Op("IsReachedPosition", &BladeScript::IsReachedPosition)
      .Params({"target"})
      .Doc("Whether the blade's local position is exactly target; a call changes nothing.")
      .NeedsReference("bladeMover", "the blade moves at its speed");
}

}  // namespace sc
