/*
 * Finds a machine through the game manager and either returns a usable reference or throws a
 * SceneFault, so callers need no null test.
 */
#include "machines/machine_of.h"

#include <string>

#include "game_flow/game_manager.h"
#include "machines/big_sugar_maker_machine.h"
#include "machines/sugarcane_big_machine_manager.h"
#include "platform/core/fault.h"
#include "platform/core/scene.h"

namespace sc {

namespace {

template <class Machine>
Machine& MachineOf(Scene& scene, Ref<Machine> GameManager::*field, const char* fieldName) {
  Ref<GameManager> gm = GameManager::instance(scene);
  if (!gm) {
    throw SceneFault(std::string("a machine's piece needs the scene's GameManager to reach its ") +
                     fieldName);
  }
  // The member pointer picks which of the manager's references to follow, letting both lookups
  // share one body. The fault's text tells a missing manager from an unset field.
  Machine* machine = ((*gm).*field).get();
  if (!machine) throw SceneFault(std::string("the GameManager's ") + fieldName + " is not set");
  return *machine;
}

}  // namespace

SugarcaneBigMachineManager& BigMachineOf(Scene& scene) {
  return MachineOf(scene, &GameManager::sugarcaneBigMachineManager, "sugarcaneBigMachineManager");
}

BigSugarMakerMachine& SugarMakerOf(Scene& scene) {
  return MachineOf(scene, &GameManager::sugarMakerMachine, "sugarMakerMachine");
}

}  // namespace sc
