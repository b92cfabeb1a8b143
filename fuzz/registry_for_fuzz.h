#pragma once
// The game's registry, filled once per fuzzing process.
#include "game_types.h"
#include "platform/registry.h"

namespace sc::fuzz {

inline const Registry& GameRegistry() {
  static const Registry* registry = [] {
    auto* r = new Registry();
    RegisterGameTypes(*r);
    return r;
  }();
  return *registry;
}

}  // namespace sc::fuzz
