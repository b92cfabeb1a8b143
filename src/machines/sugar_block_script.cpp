/*
 * Moves one sugar block along its list of path points, a little each frame. CustomUpdate passes
 * the frame on to MoveForward only in the MovingForward state, and MoveForward leaves the walking
 * to WalkPathPoints and stops the block when that returns false. No method here sets
 * MovingForward, so the owner has to fill forwardPath and set the state before the block travels.
 */
#include "machines/sugar_block_script.h"

#include "machines/big_sugar_maker_machine.h"
#include "machines/machine_of.h"
#include "machines/path_walk.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"
#include "platform/motion/path_follower.h"
#include "platform/physics/physics.h"

namespace sc {

void SugarBlockScript::CustomUpdate() {
  if (currentState == CurrentState::MovingForward) MoveForward();
}

void SugarBlockScript::MoveForward() {
  // val goes in through a lambda, so the walk reads the field at the moment it asks. Once the
  // state is idle, CustomUpdate does nothing more and the block rests where it stopped.
  if (!WalkPathPoints(*this, [this] { return val; })) currentState = CurrentState::idle;
}

void SugarBlockScript::Move(Ref<Transform> target) {
  // The speed is looked up on the sugar maker at each call, so a change there shows in the block's
  // next step. Scaling by deltaTime keeps the pace independent of the frame rate: speed 2 and a
  // frame of 0.02 s give a step of 0.04.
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
            {{"idle", S::idle}, {"MovingForward", S::MovingForward}},
            "What a sugar block is doing: idle waits (or has stopped), MovingForward travels its "
            "path.");
  r.Component<B>("SugarBlockScript")
      .Describe("One sugar block on its way through the sugar maker.")
      .Field("rbs", &B::rbs)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Private("forwardPath", &B::forwardPath)
      .Doc("The points the block travels, given by the sugar maker when it makes the copy.")
      .Field("currentIndex", &B::currentIndex)
      .Doc("The point of forwardPath the block heads for now.")
      .Field("timeToLook", &B::timeToLook)
      .Doc("Kept from the designers' scenes; a block never turns.")
      .Private("currentState", &B::currentState)
      .Doc("MovingForward once set off, idle before and once it has stopped.")
      .Field("val", &B::val)
      .Doc(
          "The end margin: the block stops at the first reached point at least val from the end "
          "(1 stops it on the last point, as on the farm).")
      .Op("CustomUpdate", &B::CustomUpdate)
      .Doc("One frame of the block, called by the sugar maker: moves it while MovingForward.")
      .Op("MoveForward", &B::MoveForward)
      .Doc(
          "Moves towards the current point and, once there, heads for the next or stops, in "
          "sight.")
      .Op("Move", &B::Move)
      .Params({"target"})
      .Doc("Moves the sugar maker's speed times the frame's time towards target, at its own depth.")
      .Op("IsReachedTarget", &B::IsReachedTarget)
      .Params({"target"})
      .Doc("Whether the block is within 0.2 of target at its own depth; a call changes nothing.")
      .NeedsNothing();
}

}  // namespace sc
