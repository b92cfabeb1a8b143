#pragma once
// The trigger volume at a machine's mouth: a piece that enters it is told apart by its tag or
// by the effect it carries, and starts the machine's next step. What it does is the role the
// designer gives it:
//   cornMachine          corn cubes ("CornCubes") are caught: held still and carried along
//   SugarCaneMachine     a juice cane dissolves and the current glass fills
//   BigSugarCaneMachine  an arriving crusher cane releases the next second-stage cane, starts
//                        the garbage effects and raises the liquid a step; any other just
//                        dissolves
//   morpher              the cane is squeezed, jerks, and the water and crusher effects start
//   scaler               an arriving piece is flattened to a tenth of its height
// Pieces that do not fit the role are let through untouched; leaving has no effect.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class RigidBody;
class SugarCaneMachine;
class SugarcaneBigMachineManager;
class LiquidScaler;

class MyCustomTriggerManager : public Component {
 public:
  enum class MachineTypes {
    cornMachine = 0,
    SugarCaneMachine = 1,
    BigSugarCaneMachine = 2,
    morpher = 3,
    scaler = 4
  };

  MachineTypes machineTypes = MachineTypes::cornMachine;
  List<Ref<RigidBody>> rigidbodies;
  Ref<SugarCaneMachine> sugarMachine;
  Ref<SugarcaneBigMachineManager> sugarcaneBigMachineManager;
  Ref<LiquidScaler> liquid;

  static void Register(Registry& r);

  void OnTriggerEnter(Collider& other) override;

 private:
  void CatchCornCube(GameObject& piece);
  void PressJuiceCane(GameObject& piece);
  void FeedCrusher(GameObject& piece);
  void Squeeze(GameObject& piece);
  void Flatten(GameObject& piece);
};

}  // namespace sc
