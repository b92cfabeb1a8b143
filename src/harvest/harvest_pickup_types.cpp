#include "platform/registry.h"

namespace sc {

void RegisterHarvestPickupTypes(Registry& registry) { (void)registry; }

}  // namespace sc
