/*
 * Connects the back button to the game manager: pressing it is meant to reach GetBackCamera, which
 * passes the request on and keeps no state. Register publishes both the component and its station
 * enumeration.
 */
#include "game_flow/back_btn_script.h"

#include "game_flow/game_manager.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"

namespace sc {

void BackBtnScript::GetBackCamera() {
  // The manager is looked up at each call, not stored. The result is used without a test, so a
  // GameManager must have woken in this scene first.
  GameManager::instance(scene())->MoveCamBack();
}

void BackBtnScript::Register(Registry& r) {
  using S = CurrentBtnState;
  r.Enum<S>("CurrentBtnState",
            {{"SugarCaneMachine", S::SugarCaneMachine},
             {"CornMachine", S::CornMachine},
             {"PopCornMachine", S::PopCornMachine},
             {"EggMachine", S::EggMachine},
             {"None", S::None}},
            "The station a back button belongs to.");
  r.Component<BackBtnScript>("BackBtnScript")
      .Describe("The back button: flies the camera back to the character.")
      .Field("currentBtnState", &BackBtnScript::currentBtnState)
      .Doc(
          "Which station the button leads back from; kept from the designers' scenes, the game "
          "reads nothing from it.")
      .Op("GetBackCamera", &BackBtnScript::GetBackCamera)
      .Doc("Tells the game manager to fly the camera back to the character (MoveCamBack).")
      .NeedsNothing();
}

}  // namespace sc
