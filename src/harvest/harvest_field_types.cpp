#include "harvest/crop_trigger.h"
#include "harvest/field_grow_manager.h"
#include "harvest/grow_field_class.h"
#include "harvest/player_axe_controller.h"
#include "harvest/player_tree_detector.h"
#include "platform/files/registry.h"

namespace sc {

// Crops, fields and the character's tool. PlayerLumberCraftSystem registers with the basket
// (harvest_pickup_types.cpp), since its data model is shared with it.
void RegisterHarvestFieldTypes(Registry& registry) {
  GrowFieldClass::Register(registry);
  CropTrigger::Register(registry);
  FieldGrowManager::Register(registry);
  PlayerAxeController::Register(registry);
  PlayerTreeDetector::Register(registry);
}

}  // namespace sc
