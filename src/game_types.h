#pragma once
// The game's whole registry: the engine's components and every game folder's.
namespace sc {
class Registry;
void RegisterGameTypes(Registry& registry);
}  // namespace sc
