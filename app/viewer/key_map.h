#pragma once
// Keyboard keys of the window, as the game names them.
#include <optional>

#include "platform/core/input.h"

namespace sc::view {

// The game's key for an SDL scancode; none for keys the game does not know.
std::optional<Key> GameKey(int scancode);

}  // namespace sc::view
