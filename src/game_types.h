#pragma once
// The game's whole registry: the engine's components and every game folder's.
namespace sc {
class Registry;
void RegisterGameTypes(Registry& registry);
// One registry of all the game's types, filled on first use and never changed after: for the
// benches, the fuzz targets and the tests that run whole scenes.
const Registry& GameRegistry();
}  // namespace sc
