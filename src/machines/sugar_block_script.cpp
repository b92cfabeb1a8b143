#include "machines/sugar_block_script.h"

#include "machines/big_sugar_maker_machine.h"
#include "machines/machine_of.h"
#include "machines/path_walk.h"
#include "platform/path_follower.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sc {

void SugarBlockScript::CustomUpdate() {
  if (currentState == CurrentState::MovingForward) MoveForward();
}

void SugarBlockScript::MoveForward() {
  if (!WalkPathPoints(*this, [this] { return val; })) currentState = CurrentState::idle;
}

void SugarBlockScript::Move(Ref<Transform> target) {
  float step = SugarMakerOf(scene()).speed * static_cast<float>(scene().time().deltaTime);
  StepAlongPath(transform(), *target, step);
}

bool SugarBlockScript::IsReachedTarget(Ref<Transform> target) {
  return ReachedPathPoint(transform().position(), target->position());
}

void SugarBlockScript::Register(Registry& r) {
  using B = SugarBlockScript;
  using S = B::CurrentState;
  r.Enum<S>("SugarBlockScript.CurrentState",
            {{"idle", S::idle}, {"MovingForward", S::MovingForward}});
  r.Component<B>("SugarBlockScript")
      .Describe("One sugar block on its way through the sugar maker.")
      .Field("rbs", &B::rbs)
      .Private("forwardPath", &B::forwardPath)
      .Field("currentIndex", &B::currentIndex)
      .Field("timeToLook", &B::timeToLook)
      .Private("currentState", &B::currentState)
      .Field("val", &B::val)
      .Op("CustomUpdate", &B::CustomUpdate)
      .Op("MoveForward", &B::MoveForward)
      .Op("Move", &B::Move)
      .Params({"target"})
      .Op("IsReachedTarget", &B::IsReachedTarget)
      .Params({"target"});
}

}  // namespace sc
