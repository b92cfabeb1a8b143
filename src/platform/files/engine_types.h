#pragma once
// Registers the engine's own components (colliders, renderers, UI, camera, ...).
namespace sc {
class Registry;
void RegisterEngineTypes(Registry& registry);
}  // namespace sc
