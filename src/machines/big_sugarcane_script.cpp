/*
 * Walks one cane down its path, one frame per CustomUpdate call, and only while its state is
 * MovingForward. MoveForward leaves the stepping to WalkPathPoints, which calls back into Move and
 * IsReachedTarget and advances currentIndex. When the walk reports the last stop, End hides the
 * cane and sets it idle. The speed and the left-over piece both come from the crusher, which is
 * found through the game manager, so a moving cane needs that reference set.
 */
#include "machines/big_sugarcane_script.h"

#include "machines/machine_of.h"
#include "machines/path_walk.h"
#include "machines/sugarcane_big_machine_manager.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"
#include "platform/motion/path_follower.h"
#include "platform/motion/tween.h"
#include "platform/physics/physics.h"

namespace sc {

namespace {

// The end margin each reached point sets: a cane stops at the second-to-last point.
constexpr float kEndMargin = 2;

}  // namespace

void BigSugarcaneScript::CustomUpdate() {
  if (currentState == CurrentState::MovingForward) MoveForward();
}

// The lambda stores the margin in val and returns it in one go, and the walk calls it only on
// reaching a point, so val keeps its earlier value until then. On a path of 5 points a margin of 2
// ends the walk at index 3.
void BigSugarcaneScript::MoveForward() {
  if (!WalkPathPoints(*this, [this] { return val = kEndMargin; })) End();
}

// Hiding the cane does not move it, so its transform still tells the crusher where it ended.
// currentIndex stays at the last stop; a new journey needs it set back before the state becomes
// MovingForward.
void BigSugarcaneScript::End() {
  gameObject().SetActive(false);
  if (isGoingSugarcane) BigMachineOf(scene()).ActivateObjs(Ref<Transform>(transform()));
  currentState = CurrentState::idle;
}

// Canes keep their lane depth; each frame of motion starts a fresh turning tween, and the
// earlier ones run on.
void BigSugarcaneScript::Move(Ref<Transform> target) {
  // Scaling by the frame's time keeps the pace independent of the frame rate: at speed 1.5 a frame
  // of 0.02 seconds moves the cane 0.03 units.
  float step = BigMachineOf(scene()).speed * static_cast<float>(scene().time().deltaTime);
  Vec3 goal = StepAlongPath(transform(), *target, step).goal;
  // With a timeToLook of 0.2 and frames of 0.02 seconds, about 10 of these tweens overlap at a
  // time.
  scene().tweens().LookAt(transform(), goal, timeToLook, AxisConstraint::Z).SetEase(Ease::Linear);
}

// The walk asks this right after Move in the same frame, so the test sees the position just
// stepped to.
bool BigSugarcaneScript::IsReachedTarget(Ref<Transform> target) {
  return ReachedPathPoint(transform().position(), target->position());
}

void BigSugarcaneScript::Register(Registry& r) {
  using B = BigSugarcaneScript;
  using S = B::CurrentState;
  r.Enum<S>("BigSugarcaneScript.CurrentState",
            {{"idle", S::idle}, {"MovingForward", S::MovingForward}},
            "What a crusher cane is doing: idle waits (or has ended), MovingForward travels its "
            "path.");
  // No reference is declared as needed: rbs is not read, and the crusher is looked up through the
  // game manager.
  r.Component<B>("BigSugarcaneScript")
      .Describe("One cane on its way through the big sugarcane crusher.")
      .Field("rbs", &B::rbs)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Private("forwardPath", &B::forwardPath)
      .Doc("The points the cane travels, given by the crusher when it makes the copy.")
      .Field("currentIndex", &B::currentIndex)
      .Doc("The point of forwardPath the cane heads for now.")
      .Field("speed", &B::speed)
      .Doc("Kept from the designers' scenes; the crusher's speed moves every cane.")
      .Field("timeToLook", &B::timeToLook)
      .Doc("Seconds each turn towards the point ahead takes; the farm uses 0.2.")
      .Field("isGoingSugarcane", &B::isGoingSugarcane)
      .Doc("True for a cane that carries sugarcane: at its end it leaves a left-over piece.")
      .Private("currentState", &B::currentState)
      .Doc("MovingForward once released, idle before and after its path.")
      .Private("val", &B::val)
      .Doc(
          "The end margin, 2 once a point is reached: the cane ends at the second-to-last "
          "point.")
      .Op("CustomUpdate", &B::CustomUpdate)
      .Doc("One frame of the cane, called by the crusher: moves it while MovingForward.")
      .Op("MoveForward", &B::MoveForward)
      .Doc(
          "Moves towards the current point and, once there, heads for the next or ends: hides "
          "the cane and leaves a piece if it carries sugarcane.")
      .Op("Move", &B::Move)
      .Params({"target"})
      .Doc(
          "Moves the crusher's speed times the frame's time towards target, at its own depth, "
          "turning towards it over timeToLook.")
      .Op("IsReachedTarget", &B::IsReachedTarget)
      .Params({"target"})
      .Doc("Whether the cane is within 0.2 of target at its own depth; a call changes nothing.")
      .NeedsNothing();
}

}  // namespace sc
