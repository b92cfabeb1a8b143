#pragma once
// Pieces that exist in numbers reach their machine, and the speed they all share, through the
// game manager's reference to it. No game manager, or the reference unset, is a fault.
namespace sc {

class Scene;
class SugarcaneBigMachineManager;
class BigSugarMakerMachine;

// The game manager's sugarcaneBigMachineManager, for the crusher's canes.
SugarcaneBigMachineManager& BigMachineOf(Scene& scene);
// The game manager's sugarMakerMachine, for the sugar blocks.
BigSugarMakerMachine& SugarMakerOf(Scene& scene);

}  // namespace sc
