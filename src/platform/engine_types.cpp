#include "platform/engine_types.h"

#include "platform/registry.h"

namespace sc {

void RegisterEngineTypes(Registry& registry) { (void)registry; }

}  // namespace sc
