#include "effects/effects_types.h"

#include "platform/registry.h"

namespace sc {

void RegisterEffectsTypes(Registry& registry) { (void)registry; }

}  // namespace sc
