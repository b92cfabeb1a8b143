#pragma once
namespace sc {
class Registry;
// Registers every component, record and enumeration of this folder.
void RegisterEffectsTypes(Registry& registry);
}  // namespace sc
