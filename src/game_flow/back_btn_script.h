#pragma once
// The on-screen back button's hook into the game manager.
#include "platform/core/component.h"

namespace sc {

class Registry;

class BackBtnScript : public Component {
 public:
  enum class CurrentBtnState {
    SugarCaneMachine = 0,
    CornMachine = 1,
    PopCornMachine = 2,
    EggMachine = 3,
    None = 4
  };

  CurrentBtnState currentBtnState = CurrentBtnState::SugarCaneMachine;

  static void Register(Registry& r);
  void GetBackCamera();
};

}  // namespace sc
