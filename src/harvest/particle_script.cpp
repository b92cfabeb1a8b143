/*
 * Carries one pickup from where its spin ends to its target. SetBoolUpTrue opens the flight by
 * setting Up; from then on each CustomUpdate call runs one step of Move, until Move itself finds
 * the pickup close enough and closes the flight. Up is thus the whole state of the flight, and a
 * pickup that nobody calls CustomUpdate on stays where it is.
 */
#include "harvest/particle_script.h"

#include "game_flow/game_manager.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"

namespace sc {

namespace {
constexpr float kArrivalDistance = 0.2f;
}  // namespace

// The flag is tested here and not in Move, so a direct call to Move takes a step even while Up is
// false.
void particleScript::CustomUpdate() {
  if (Up) Move();
}

void particleScript::Move() {
  Transform& self = transform();
  // Scaling by the frame time keeps the speed independent of the frame rate: at speed 22, a 0.02 s
  // frame gives a step of 0.44 units.
  float step = speed * static_cast<float>(scene().time().deltaTime);
  // The target's position is read afresh on each step, so a pickup follows a basket or slot that
  // moves. The target must be set before Up is, as it is used here without a check.
  self.SetPosition(MoveTowards(self.position(), target->position(), step));
  if (!IsReachedPosition()) return;
  // Clearing Up makes the hand-over below happen once per flight, and lets the pool reuse this
  // copy without it flying off at once.
  Up = false;
  gameObject().SetActive(false);
  GameManager::instance(scene())->ActivateObjectInBasket(cropType);
}

// The comparison is strict: at exactly 0.2 units the pickup has not yet arrived.
bool particleScript::IsReachedPosition() const {
  return Distance(transform().position(), target->position()) < kArrivalDistance;
}

void particleScript::SetBoolUpTrue() {
  Up = true;
}

void particleScript::Register(Registry& r) {
  r.Component<particleScript>("particleScript")
      .Describe(
          "One harvest pickup: rises, spins and flies to its target, driven by the "
          "ParticleManager.")
      .Field("target", &particleScript::target)
      .Doc(
          "Where the pickup flies: the basket, or the stack's current slot; the manager sets it "
          "on its pool's copies.")
      .Field("speed", &particleScript::speed)
      .Doc("World units per second of the flight to target; the farm uses 22.")
      .Field("Up", &particleScript::Up)
      .Doc("True while the pickup flies to target; set when its spin ends, cleared on arrival.")
      .Private("localScale", &particleScript::localScale)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Field("valToIncrease", &particleScript::valToIncrease)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Field("easeType", &particleScript::easeType)
      .Doc("Kept from the designers' scenes; nothing reads it.")
      .Field("cropType", &particleScript::cropType)
      .Doc("The crop handed to the game manager's basket when the pickup arrives.")
      .Op("CustomUpdate", &particleScript::CustomUpdate)
      .Doc("One frame of the pickup, called by the manager: moves it while Up.")
      .Op("Move", &particleScript::Move)
      .Doc(
          "Moves speed units a second towards target; within 0.2 of it hides the pickup and "
          "hands cropType to the basket.")
      .Op("IsReachedPosition", &particleScript::IsReachedPosition)
      .Doc("Whether the pickup is within 0.2 world units of target; a call changes nothing.")
      .Op("SetBoolUpTrue", &particleScript::SetBoolUpTrue)
      .Doc("Sets Up, so the pickup starts its flight to target.")
      .NeedsReference("target", "a flying pickup moves towards it");
}

}  // namespace sc
