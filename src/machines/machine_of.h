#pragma once
// Pieces that exist in numbers (canes, sugar blocks) reach their machine, and the speed they
// all share, through the game manager's reference to it.
#include <string>

#include "game_flow/game_manager.h"
#include "platform/fault.h"
#include "platform/scene.h"

namespace sc {

// The machine that the game manager's reference `field` (named `fieldName`) points at; no game
// manager, or the reference unset, is a fault.
template <class Machine>
Machine& MachineOf(Scene& scene, Ref<Machine> GameManager::*field, const char* fieldName) {
  Ref<GameManager> gm = GameManager::instance(scene);
  if (!gm) {
    throw SceneFault(std::string("a machine's piece needs the scene's GameManager to reach its ") +
                     fieldName);
  }
  Machine* machine = ((*gm).*field).get();
  if (!machine) throw SceneFault(std::string("the GameManager's ") + fieldName + " is not set");
  return *machine;
}

}  // namespace sc
