#include "harvest/harvest_types.h"

#include "platform/files/registry.h"

namespace sc {

// Pickups, basket and stacks register in harvest_pickup_types.cpp; crops, fields and the
// player's tools in harvest_field_types.cpp.
void RegisterHarvestPickupTypes(Registry& registry);
void RegisterHarvestFieldTypes(Registry& registry);
// What the harvest's components need around them (harvest_setup_rules.cpp).
void RegisterHarvestSetupRules(Registry& registry);

void RegisterHarvestTypes(Registry& registry) {
  RegisterHarvestPickupTypes(registry);
  RegisterHarvestFieldTypes(registry);
  RegisterHarvestSetupRules(registry);
}

}  // namespace sc
