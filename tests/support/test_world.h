#pragma once
// A small scene for the game's unit tests: the whole game's registry, on the engine's test
// world (objects built in code, frames stepped by hand, the faults the scene reported).
#include <functional>

#include "game_types.h"
#include "support/engine_world.h"

namespace sc::test {

class TestWorld : public EngineWorld {
 public:
  explicit TestWorld(SceneSettings settings = {})
      : EngineWorld(RegisterGameTypes, nullptr, settings) {}
  // Registers a test's own component types after the game's, before the scene is built.
  explicit TestWorld(const std::function<void(Registry&)>& registerTypes,
                     SceneSettings settings = {})
      : EngineWorld(RegisterGameTypes, registerTypes, settings) {}
};

}  // namespace sc::test
