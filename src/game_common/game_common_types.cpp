/*
 * Tells the registry the names and values of the crop and blade enumerations, which belong to no
 * single component.
 */
#include "game_common/game_common_types.h"

#include "game_common/blade_state.h"
#include "game_common/crop_type.h"
#include "platform/files/registry.h"

namespace sc {

void RegisterGameCommonTypes(Registry& registry) {
  // Each name is paired with its enumerator by hand, so a new enumerator needs its own pair here
  // as well as its place in the enum. The description is passed last.
  registry.Enum<CropType>("CropType",
                          {{"SugarCane", CropType::SugarCane},
                           {"Corn", CropType::Corn},
                           {"Custom", CropType::Custom},
                           {"None", CropType::None}},
                          "A crop: SugarCane and Corn fly to the basket; Custom crops count "
                          "towards the trolleys; None is no crop.");
  registry.Enum<BladeState>("BladeState",
                            {{"MovingUp", BladeState::MovingUp},
                             {"MovingDown", BladeState::MovingDown},
                             {"None", BladeState::None}},
                            "Where a crusher blade is heading; None stands still.");
}

}  // namespace sc
