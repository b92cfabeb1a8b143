#include "harvest/basket_objects.h"
#include "harvest/object_tweener.h"
#include "harvest/particle_manager.h"
#include "harvest/particle_script.h"
#include "harvest/player_lumber_craft_system.h"
#include "harvest/stack_maker.h"
#include "platform/files/registry.h"

namespace sc {

// Pickups, basket and stacks. PlayerLumberCraftSystem registers here too: its data is the
// basket list's (player_basket_list.cpp), its cutting behaviour the crops' side.
void RegisterHarvestPickupTypes(Registry& registry) {
  MyBasketObjects::Register(registry);
  particleScript::Register(registry);
  ParticleManager::Register(registry);
  ObjectTweener::Register(registry);
  StackMaker::Register(registry);
  PlayerLumberCraftSystem::Register(registry);
}

}  // namespace sc
