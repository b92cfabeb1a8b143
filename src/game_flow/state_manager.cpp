/*
 * Registers the marker type under its name, with no fields, operations or required references.
 */
#include "game_flow/state_manager.h"

#include "platform/files/registry.h"

namespace sc {

void StateManager::Register(Registry& r) {
  r.Component<StateManager>("StateManager")
      .Describe("A marker the scenes carry; it holds nothing and does nothing.")
      .NeedsNothing();
}

}  // namespace sc
