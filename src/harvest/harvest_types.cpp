#include "harvest/harvest_types.h"

#include "platform/registry.h"

namespace sc {

void RegisterHarvestTypes(Registry& registry) { (void)registry; }

}  // namespace sc
