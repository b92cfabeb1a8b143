/*
 * Passes one registry through the Register function of each component type listed below.
 */
#include "machines/machines_types.h"

#include "machines/big_sugar_maker_machine.h"
#include "machines/big_sugarcane_script.h"
#include "machines/blade_mover.h"
#include "machines/blade_script.h"
#include "machines/glass_with_juice.h"
#include "machines/liquid_scaler.h"
#include "machines/morpher.h"
#include "machines/sugar_block_script.h"
#include "machines/sugar_cane_machine.h"
#include "machines/sugarcane_big_machine_manager.h"
#include "platform/files/registry.h"

namespace sc {

// A new component of this folder needs its header included above and a line here, or this function
// leaves it unregistered. Enumerations come along inside their component's own Register, as with
// BigSugarcaneScript.
void RegisterMachinesTypes(Registry& registry) {
  SugarCaneMachine::Register(registry);
  GlassWithJuice::Register(registry);
  LiquidScaler::Register(registry);
  Morpher::Register(registry);
  SugarcaneBigMachineManager::Register(registry);
  BigSugarcaneScript::Register(registry);
  BladeMover::Register(registry);
  BladeScript::Register(registry);
  BigSugarMakerMachine::Register(registry);
  SugarBlockScript::Register(registry);
}

}  // namespace sc
