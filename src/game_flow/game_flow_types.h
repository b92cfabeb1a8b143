#pragma once
namespace sc {
class Registry;
// Registers every component, record and enumeration of this folder.
void RegisterGameFlowTypes(Registry& registry);
}  // namespace sc
