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
    case BladeState::None:
      break;
  }
}

void BladeScript::MovingUp() {
  if (MoveToHeight(yVal)) currentBladeState = BladeState::MovingDown;
}

void BladeScript::MovingDown() {
  if (MoveToHeight(yStartVal)) currentBladeState = BladeState::MovingUp;
}

bool BladeScript::MoveToHeight(float y) {
  Transform& self = transform();
  Vec3 local = self.localPosition();
  pos = {local.x, y, local.z};
  float step = bladeMover->speed * static_cast<float>(scene().time().deltaTime);
  self.SetLocalPosition(MoveTowards(local, pos, step));
  return IsReachedPosition(pos);
}

// Exactly there: the step-limited move lands on the goal once it is within reach.
bool BladeScript::IsReachedPosition(Vec3 target) const {
  return Distance(transform().localPosition(), target) <= 0;
}

void BladeScript::Register(Registry& r) {
  r.Component<BladeScript>("BladeScript")
      .Describe("One crusher blade, going up and down for ever once released.")
      .Field("bladeMover", &BladeScript::bladeMover)
      .Field("yVal", &BladeScript::yVal)
      .Field("yStartVal", &BladeScript::yStartVal)
      .Field("currentBladeState", &BladeScript::currentBladeState)
      .Private("pos", &BladeScript::pos)
      .Op("CustomUpdate", &BladeScript::CustomUpdate)
      .Op("MovingUp", &BladeScript::MovingUp)
      .Op("MovingDown", &BladeScript::MovingDown)
      .Op("IsReachedPosition", &BladeScript::IsReachedPosition)
      .Params({"target"});
}

}  // namespace sc
