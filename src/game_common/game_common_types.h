#pragma once
namespace sc {
class Registry;
// Registers the enumerations that several game folders share.
void RegisterGameCommonTypes(Registry& registry);
}  // namespace sc
