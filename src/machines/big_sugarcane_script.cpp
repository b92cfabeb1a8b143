#include "machines/big_sugarcane_script.h"

#include "machines/machine_of.h"
#include "machines/path_walk.h"
#include "machines/sugarcane_big_machine_manager.h"
#include "platform/path_follower.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace sc {

namespace {

// The end margin each reached point sets: a cane stops at the second-to-last point.
constexpr float kEndMargin = 2;

}  // namespace

void BigSugarcaneScript::CustomUpdate() {
  if (currentState == CurrentState::MovingForward) MoveForward();
}

void BigSugarcaneScript::MoveForward() {
  if (!WalkPathPoints(*this, [this] { return val = kEndMargin; })) End();
}

void BigSugarcaneScript::End() {
  gameObject().SetActive(false);
  if (isGoingSugarcane) BigMachineOf(scene()).ActivateObjs(Ref<Transform>(transform()));
  currentState = CurrentState::idle;
}

// Canes keep their lane depth; each frame of motion starts a fresh turning tween, and the
// earlier ones run on.
void BigSugarcaneScript::Move(Ref<Transform> target) {
  float step = BigMachineOf(scene()).speed * static_cast<float>(scene().time().deltaTime);
  Vec3 goal = StepAlongPath(transform(), *target, step).goal;
  scene().tweens().LookAt(transform(), goal, timeToLook, AxisConstraint::Z).SetEase(Ease::Linear);
}

bool BigSugarcaneScript::IsReachedTarget(Ref<Transform> target) {
  return ReachedPathPoint(transform().position(), target->position());
}

void BigSugarcaneScript::Register(Registry& r) {
  using B = BigSugarcaneScript;
  using S = B::CurrentState;
  r.Enum<S>("BigSugarcaneScript.CurrentState",
            {{"idle", S::idle}, {"MovingForward", S::MovingForward}});
  r.Component<B>("BigSugarcaneScript")
      .Describe("One cane on its way through the big sugarcane crusher.")
      .Field("rbs", &B::rbs)
      .Private("forwardPath", &B::forwardPath)
      .Field("currentIndex", &B::currentIndex)
      .Field("speed", &B::speed)
      .Field("timeToLook", &B::timeToLook)
      .Field("isGoingSugarcane", &B::isGoingSugarcane)
      .Private("currentState", &B::currentState)
      .Private("val", &B::val)
      .Op("CustomUpdate", &B::CustomUpdate)
      .Op("MoveForward", &B::MoveForward)
      .Op("Move", &B::Move)
      .Params({"target"})
      .Op("IsReachedTarget", &B::IsReachedTarget)
      .Params({"target"});
}

}  // namespace sc
