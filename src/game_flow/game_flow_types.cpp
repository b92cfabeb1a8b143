#include "game_flow/game_flow_types.h"

#include "game_flow/crop_type.h"
#include "platform/registry.h"

namespace sc {

void RegisterGameFlowTypes(Registry& registry) {
  registry.Enum<CropType>("CropType", {{"SugarCane", CropType::SugarCane},
                                       {"Corn", CropType::Corn},
                                       {"Custom", CropType::Custom},
                                       {"None", CropType::None}});
}

}  // namespace sc
