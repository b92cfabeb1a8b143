// The basket side of the character: its registration and the reset of its basket entries.
// The cutting behaviour is in player_lumber_craft_system.cpp.
#include "harvest/player_lumber_craft_system.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"
#include "platform/physics/physics.h"
#include "platform/view/trail.h"

namespace sc {

void PlayerLumberCraftSystem::ResetCounter() {
  for (int i = 0; i < objects.Count(); ++i) objects[i].ResetCounter(0);
}

void PlayerLumberCraftSystem::Register(Registry& r) {
  using P = PlayerLumberCraftSystem;
  r.Component<P>("PlayerLumberCraftSystem")
      .Describe(
          "The character's cutting: starts the swing near a crop and keeps the basket entries per "
          "crop.")
      .Field("_anim", &P::_anim)
      .Field("col", &P::col)
      .Field("col2", &P::col2)
      .Field("particle", &P::particle)
      .Field("trail", &P::trail)
      .Field("objects", &P::objects)
      .Field("isMachines", &P::isMachines)
      .Op("EnableCollider", &P::EnableCollider)
      .Op("DisableCollider", &P::DisableCollider)
      .Op("DisableAnimationNow", &P::DisableAnimationNow)
      .Op("ResetCounter", &P::ResetCounter);
}

}  // namespace sc
