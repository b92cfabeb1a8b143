/*
 * Gathers the registration of this folder's types into one call; a new component here needs its
 * own line in the function.
 */
#include "game_flow/game_flow_types.h"

#include "game_flow/back_btn_script.h"
#include "game_flow/game_manager.h"
#include "game_flow/state_manager.h"
#include "game_flow/text_movement.h"
#include "game_flow/ui_manager.h"
#include "platform/files/registry.h"

namespace sc {

void RegisterGameFlowTypes(Registry& registry) {
  GameManager::Register(registry);
  BackBtnScript::Register(registry);
  StateManager::Register(registry);
  UiManager::Register(registry);
  TextMovement::Register(registry);
}

}  // namespace sc
