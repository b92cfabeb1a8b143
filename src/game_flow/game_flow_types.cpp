#include "game_flow/game_flow_types.h"

#include "platform/registry.h"

namespace sc {

void RegisterGameFlowTypes(Registry& registry) { (void)registry; }

}  // namespace sc
