// Every field and operation of the game-flow components is reachable by its name, in the order
// the components declare them; state only code writes is read-only to scenes. Every type the
// folder registers is in the table.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_flow/back_btn_script.h"
#include "game_flow/game_manager.h"
#include "machines/sugar_cane_machine.h"
#include "platform/scene_loader.h"
#include "platform/scene_path.h"
#include "stations/egg_system_manager.h"
#include "stations/pop_cron_manager.h"
#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Holds the game-flow components' registration to a hand-written table. Each row gives a type's
// name, its fields and operations in declaration order, and last the fields that scenes may only
// read. ExpectFolderRegistered compares the table with the registry that a TestWorld fills, and
// the later tests feed it a forgotten type and a strayed one to prove that both kinds of mismatch
// are reported. The last test goes through the scene loader instead and checks that typed
// references accept their own component kind.
const Registered kTypes[] = {
    {"GameManager",
     {"PlayerLumberCraft",
      "_anim",
      "_camera",
      "_currentPlayer",
      "_cameraTransforms",
      "sugarCaneMachine",
      "sugarcaneBigMachineManager",
      "sugarMakerMachine",
      "sugarCaneMorphTime",
      "sugarCaneDownScaleTime",
      "speed",
      "particleWater",
      "particleGarbage",
      "_instance",
      "startCamPosition",
      "startCamRotation",
      "popSpeed",
      "popCornToSpawn",
      "popCornTemp",
      "popCronManager",
      "popCornManagerAnim",
      "popCornCamera",
      "pathManagers",
      "popcornEnabled",
      "mainCam",
      "eggSystemManager",
      "eggSystemAnim",
      "eggCamera",
      "eggEnabled",
      "blade",
      "player",
      "backBtn",
      "JoyStickObj",
      "eventOnCamTransform",
      "cropType",
      "obj"},
     {"SwitchCropType", "ActivateObjectInBasket", "ActivateParticles", "MoveCamera", "MoveCamBack",
      "ActivePopcornStove", "DisablePopcornStove", "PopcornSetter", "ActiveEggStove",
      "DisableEggStove", "EggSetter"},
     {"_instance", "obj"}},
    {"BackBtnScript", {"currentBtnState"}, {"GetBackCamera"}, {}},
    {"StateManager", {}, {}, {}},
    {"UiManager",
     {"sugarCaneText", "cornText", "sugarCaneTextCounter", "cornTextCounter", "_instance"},
     {"UpdateText", "UpdateTextToZero"},
     {"_instance"}},
    {"TextMovement",
     {"_mainCam", "earningText", "_goldenWaterFactor", "changedColor", "move"},
     {"ShowText", "DisableObject", "CustomUpdate"},
     {"_mainCam", "_goldenWaterFactor"}},
};

TEST(Registration, EveryFieldAndOperationInOrder) {
  TestWorld world;
  ExpectFolderRegistered(world.registry, "game_flow", kTypes);
}

// Names are paired with their numbers, so inserting or reordering a state fails here even when
// every name survives.
TEST(Registration, TheBackButtonStates) {
  TestWorld world;
  EXPECT_EQ(
      EnumValues(world.registry, typeid(BackBtnScript::CurrentBtnState)),
      (Names{"SugarCaneMachine=0", "CornMachine=1", "PopCornMachine=2", "EggMachine=3", "None=4"}));
}

class ForgottenInTheTable : public Component {};

// A folder's table that leaves out a type registered from the folder fails, and so does one
// that lists a type of another folder.
TEST(Registration, AFolderTableIsCheckedAgainstTheRegistry) {
  // The group is set to game_flow so that the extra type counts as coming from that folder, then
  // set back to empty so that nothing registered later inherits it.
  TestWorld world([](Registry& r) {
    r.SetGroup("game_flow");
    r.Component<ForgottenInTheTable>("ForgottenInTheTable");
    r.SetGroup("");
  });
  // EXPECT_NONFATAL_FAILURE wants exactly one failure, with this text in it. The real kTypes rows
  // must therefore all match, or their own failures would be caught here as well.
  EXPECT_NONFATAL_FAILURE(ExpectFolderRegistered(world.registry, "game_flow", kTypes),
                          "ForgottenInTheTable is registered from src/game_flow/ but missing");
  // The row describes a real type, but the folder asked for owns none. The only failure left is
  // the strayed row; naming a real folder would add one for each type the table leaves out.
  const Registered strayed[] = {{"CornTrigger", {"cube", "targets", "index"}, {"Instantiate"}, {}}};
  EXPECT_NONFATAL_FAILURE(ExpectFolderRegistered(world.registry, "no_such_folder", strayed),
                          "CornTrigger is registered from src/stations/");
}

// The manager's station references are typed: a scene sets them to the stations and is told
// when one names a component of another kind.
TEST(Registration, StationReferencesTakeOnlyTheirStation) {
  TestWorld world;
  // The first two references name the matching component. The third points popCronManager at an
  // EggSystemManager that does exist, so what fails is the kind of component and not the lookup of
  // the object.
  Json doc = Json::parse(R"({
    "objects": [
      { "name": "Juice", "components": [ { "type": "SugarCaneMachine" } ] },
      { "name": "Egg", "components": [ { "type": "EggSystemManager" } ] },
      { "name": "Manager", "components": [ { "type": "GameManager",
          "sugarCaneMachine": { "ref": "Juice", "component": "SugarCaneMachine" },
          "eggSystemManager": { "ref": "Egg", "component": "EggSystemManager" },
          "popCronManager": { "ref": "Egg", "component": "EggSystemManager" } } ] } ]
  })");
  std::vector<FileProblem> problems;
  // A bad reference makes the load return false, but it does not undo the rest: the objects exist,
  // the two good references are set and only popCronManager stays empty.
  EXPECT_FALSE(LoadSceneContent(*world.scene, doc, "farm.json", problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].where.find("popCronManager"), std::string::npos) << problems[0].Text();

  GameObject* manager = FindObject(*world.scene, "Manager", nullptr, nullptr);
  ASSERT_NE(manager, nullptr);
  const auto& gm = *manager->GetComponent<GameManager>();
  EXPECT_EQ(gm.sugarCaneMachine.get(),
            FindObject(*world.scene, "Juice", nullptr, nullptr)->GetComponent<SugarCaneMachine>());
  EXPECT_EQ(gm.eggSystemManager.get(),
            FindObject(*world.scene, "Egg", nullptr, nullptr)->GetComponent<EggSystemManager>());
  EXPECT_FALSE(gm.popCronManager);
}

}  // namespace
}  // namespace sc::test
