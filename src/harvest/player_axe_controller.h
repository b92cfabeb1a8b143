#pragma once
// The cutting tool: every crop whose collider its trigger volume enters loses one stage, and
// its emitter plays while the tool is inside any trigger.
#include "platform/core/component.h"

namespace sc {

class ParticleEmitter;
class Registry;

class PlayerAxeController : public Component {
 public:
  // May be absent: the tool then cuts without sparks.
  Ref<ParticleEmitter> particleObject;

  static void Register(Registry& r);

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // Hiding the tool ends its contacts without a leave; a hidden tool is inside nothing.
  void OnDisable() override;
  void Update() override;

  void DeactivateParticle() {}

  bool inTrigger() const { return isInTrigger; }

 private:
  // Follows the last enter or leave of any collider: with two overlapping, the first to
  // leave clears it.
  bool isInTrigger = false;
};

}  // namespace sc
