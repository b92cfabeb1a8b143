#include "platform/registry.h"

namespace sc {

void RegisterHarvestFieldTypes(Registry& registry) { (void)registry; }

}  // namespace sc
