/*
 * Turns the tool's trigger contacts into cuts and sparks. An entry reaches the crop at once, while
 * the sparks follow later: the callbacks only record the contact in isInTrigger, and Update passes
 * that on to the emitter.
 */
#include "harvest/player_axe_controller.h"

#include "harvest/crop_trigger.h"
#include "platform/core/game_object.h"
#include "platform/files/registry.h"
#include "platform/physics/physics.h"
#include "platform/view/particles.h"

namespace sc {

void PlayerAxeController::Register(Registry& r) {
  r.Component<PlayerAxeController>("PlayerAxeController")
      .Describe("The cutting tool: cuts the crops its collider enters.")
      .Field("particleObject", &PlayerAxeController::particleObject)
      .Doc("The sparks, playing while the tool is inside a trigger; may be empty, for no sparks.")
      .Private("isInTrigger", &PlayerAxeController::isInTrigger)
      .Doc(
          "True since the tool last entered a trigger, false since it last left one or was "
          "hidden.")
      .Op("DeactivateParticle", &PlayerAxeController::DeactivateParticle)
      .Doc("Does nothing; kept because scenes still call it.")
      .NeedsSibling("Collider", "the tool's trigger collider is what touches the crops");
}

// One entry makes one IsTriggered call; staying inside adds none. Colliders without a CropTrigger
// are not cut, yet they still set the flag and so start the sparks.
void PlayerAxeController::OnTriggerEnter(Collider& other) {
  if (auto* crop = other.gameObject().GetComponent<CropTrigger>()) crop->IsTriggered();
  isInTrigger = true;
}

void PlayerAxeController::OnTriggerExit(Collider&) {
  isInTrigger = false;
}

void PlayerAxeController::OnDisable() {
  // Shown again around a crop it hears a fresh entry; shown in the open it must not spark.
  isInTrigger = false;
}

// Play or Stop is called on every frame, not just when the flag changes. Without an emitter the
// contacts are still tracked.
void PlayerAxeController::Update() {
  ParticleEmitter* emitter = particleObject.get();
  if (!emitter) return;
  if (isInTrigger) {
    emitter->Play();
  } else {
    emitter->Stop();
  }
}

}  // namespace sc
