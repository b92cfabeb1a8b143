#pragma once
namespace sc {
class Registry;
// Registers every component, record and enumeration of this folder.
void RegisterMachinesTypes(Registry& registry);
}  // namespace sc
