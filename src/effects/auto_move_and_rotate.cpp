/*
 * Turns per-second rates into one step of movement and rotation, scaled by the time that step
 * covers. CustomUpdate does all the work and is reached either from Update or, when isotherUpdate
 * is set, from an updater. Real-time steps measure their own length from m_LastRealTime, which
 * Awake and Start set and each such step moves on.
 */
#include "effects/auto_move_and_rotate.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"

namespace sc {

void AutoMoveAndRotate::Register(Registry& r) {
  r.Record<RateAndSpace>("RateAndSpace", "A rate per second and the axes it applies along.")
      .Field("value", &RateAndSpace::value)
      .Doc("The rate: units per second for a move, degrees per second about each axis for a turn.")
      .Field("space", &RateAndSpace::space)
      .Doc("Whose axes the rate follows: the object's own (Self) or the world's.");
  r.Component<AutoMoveAndRotate>("AutoMoveAndRotate")
      .Describe("Moves and turns its object at constant rates, driven by an AutoRotateUpdater.")
      .Field("moveUnitsPerSecond", &AutoMoveAndRotate::moveUnitsPerSecond)
      .Doc("How far it moves each second, and along whose axes.")
      .Field("rotateDegreesPerSecond", &AutoMoveAndRotate::rotateDegreesPerSecond)
      .Doc(
          "How far it turns each second about each axis, and about whose axes; boosted items do "
          "not turn.")
      .Field("ignoreTimescale", &AutoMoveAndRotate::ignoreTimescale)
      .Doc("True to move in real time, which runs on while the game is paused or slowed.")
      .Private("m_LastRealTime", &AutoMoveAndRotate::m_LastRealTime)
      .Doc("The real time of the last step, for real-time steps.")
      .Field("isEffectedByBooster", &AutoMoveAndRotate::isEffectedByBooster)
      .Doc("True for a boosted item, which only moves and never turns.")
      .Field("speed", &AutoMoveAndRotate::speed)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("isotherUpdate", &AutoMoveAndRotate::isotherUpdate)
      .Doc("True when an AutoRotateUpdater steps it; it then does not step itself each frame.")
      .Op("CustomUpdate", &AutoMoveAndRotate::CustomUpdate)
      .Doc(
          "One step of movement and turn for this frame's time, enabled or not (the updater's way "
          "in).")
      .NeedsNothing();
}

// A disabled item never starts, yet its updater still steps it: without this its first
// real-time step would cover all the time since the game began.
void AutoMoveAndRotate::Awake() {
  m_LastRealTime = static_cast<float>(scene().time().realtimeSinceStartup);
}

// Reads the clock again, so the wait between Awake and Start is not counted in the first real-time
// step.
void AutoMoveAndRotate::Start() {
  m_LastRealTime = static_cast<float>(scene().time().realtimeSinceStartup);
}

void AutoMoveAndRotate::Update() {
  // Without this an item in an updater's list would be stepped twice in a frame, and in game time
  // would go at double speed.
  if (isotherUpdate) return;
  CustomUpdate();
}

void AutoMoveAndRotate::CustomUpdate() {
  float deltaTime = static_cast<float>(scene().time().deltaTime);
  if (ignoreTimescale) {
    float now = static_cast<float>(scene().time().realtimeSinceStartup);
    // Covers all the time since the last real-time step, so an item that was not stepped for 3
    // seconds makes those 3 seconds up in one go. m_LastRealTime moves only in this branch.
    deltaTime = now - m_LastRealTime;
    m_LastRealTime = now;
  }
  // The move comes before the turn, so in Self space it follows the heading from the previous
  // step. At 5 units per second, a 0.02 second step moves 0.1 units.
  transform().Translate(moveUnitsPerSecond.value * deltaTime, moveUnitsPerSecond.space);
  // Boosted items only travel.
  if (!isEffectedByBooster) {
    transform().Rotate(rotateDegreesPerSecond.value * deltaTime, rotateDegreesPerSecond.space);
  }
}

}  // namespace sc
