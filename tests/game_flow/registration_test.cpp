// Every field and operation of the game-flow and harvest components is reachable by its name,
// in the order the components declare them; state only code writes is read-only to scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_flow/back_btn_script.h"
#include "game_flow/game_manager.h"
#include "harvest/basket_objects.h"
#include "harvest/grow_field_class.h"
#include "harvest/stack_maker.h"
#include "machines/sugar_cane_machine.h"
#include "platform/scene_loader.h"
#include "platform/scene_path.h"
#include "stations/egg_system_manager.h"
#include "stations/pop_cron_manager.h"
#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// One entry per component: the type's registered name, its fields in declaration order, its
// operations, and last the fields that are read-only to scenes. That fourth list repeats names
// from the second, so renaming a read-only field such as _counter in FieldGrowManager means
// editing both places. The spellings are the registered ones, oddities included (popCronManager,
// _spawnedleaveParticless, trollyes), and have to match letter for letter. An empty list is an
// expectation too: StateManager and PlayerTreeDetector are listed with no fields and no
// operations.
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
    {"particleScript",
     {"target", "speed", "Up", "localScale", "valToIncrease", "easeType", "cropType"},
     {"CustomUpdate", "Move", "IsReachedPosition", "SetBoolUpTrue"},
     {"localScale"}},
    {"ParticleManager",
     {"sugarCaneParticle",
      "_spawnedSugarCaneParticles",
      "sugarCaneParticleCounter",
      "cornParticle",
      "_spawnedCornParticles",
      "cornParticleCounter",
      "leaveParticles",
      "_spawnedleaveParticless",
      "leaveParticlesCounter",
      "cubeParticle",
      "_spawnedcubeParticles",
      "cornCubeParent",
      "cubeParticleCounter",
      "glassCaps",
      "_spawnedGlassCaps",
      "glassCapsParent",
      "glassCapsCounter",
      "glassStraw",
      "_spawnedglassStraws",
      "glassStrawParent",
      "glassStrawCounter",
      "textParticle",
      "_spawnedTextParticles",
      "textParticleCounter",
      "SpawnCounter",
      "SpawnCounterCubes",
      "finalTarget",
      "_mainBag",
      "finalTargetsSugarCane",
      "finalTargetsCorn",
      "stack",
      "_instance",
      "isStack",
      "localScale"},
     {"ActivateParticle", "ActivateText", "ActivateCubeCornParticles", "ActivateGlass",
      "ActivateGlassStraw", "SpawnParticles", "SpawnCornCubes", "ScaleUpDown"},
     {"_spawnedSugarCaneParticles", "sugarCaneParticleCounter", "_spawnedCornParticles",
      "cornParticleCounter", "_spawnedleaveParticless", "leaveParticlesCounter",
      "_spawnedcubeParticles", "cubeParticleCounter", "_spawnedGlassCaps", "glassCapsCounter",
      "_spawnedglassStraws", "glassStrawCounter", "_spawnedTextParticles", "textParticleCounter",
      "_instance", "localScale"}},
    {"StackMaker",
     {"sugarcane",       "spawnedSugarcane",
      "sugarCaneParent", "corn",
      "spawnedcorn",     "cornParent",
      "spawnPoint",      "val",
      "valCorn",         "index",
      "_counterZAxis",   "spawnCounter",
      "currentState",    "trollyes",
      "trollyIndex",     "time",
      "easeType",        "customCounter",
      "MaxCounter",      "ValueToMod"},
     {"SpawnSugarcane", "SpawnCorn", "UpdateTarget", "ActiveTrolliesNow", "ActivateTrolley"},
     {"spawnedSugarcane", "spawnedcorn", "_counterZAxis", "customCounter", "MaxCounter"}},
    {"ObjectTweener",
     {"scaleVal", "time", "time2", "delay", "easeType", "mesh", "canes"},
     {"ScaleUpDown", "ScaleUpDownNew"},
     {}},
    {"PlayerLumberCraftSystem",
     {"_anim", "col", "col2", "particle", "trail", "objects", "isMachines"},
     {"EnableCollider", "DisableCollider", "DisableAnimationNow", "ResetCounter"},
     {}},
    {"CropTrigger",
     {"counter", "objects", "validate", "fieldGrow", "_cropType", "_assignCounter", "startPosition",
      "col", "speed", "customCounter"},
     {"IsTriggered", "ActivateCollider", "ActivateObject", "AssignCrops", "OnValidate"},
     {"startPosition"}},
    {"FieldGrowManager",
     {"growFields", "index", "_validate", "maxCounter", "_counter", "_parentChanger",
      "instantiator", "sugarCane", "assignCrops", "parent", "AssignCropValidate"},
     {"IncreaseCounter", "DisableAnimator", "GrowField", "ScaleAllCropsDown", "OnValidate"},
     {"_counter"}},
    {"PlayerAxeController",
     {"particleObject", "isInTrigger"},
     {"DeactivateParticle"},
     {"isInTrigger"}},
    {"PlayerTreeDetector", {}, {}, {}},
};

// Walks the whole table against the registry of one fresh world. A field added to, removed from or
// moved within a component needs the same change in its kTypes entry, at the same position.
TEST(Registration, EveryFieldAndOperationInOrder) {
  TestWorld world;
  for (const Registered& want : kTypes) ExpectRegistered(world.registry, want);
}

// Covers the registered types that are not components and so have no row in kTypes: two plain
// records, looked up by their C++ type instead of by name, and three enumerations. The name lists
// are compared as whole vectors, so a missing, extra or reordered entry fails the comparison.
TEST(Registration, TheBasketEntryAndTheEnumerations) {
  TestWorld world;
  const RecordInfo* basket = world.registry.FindRecord(typeid(MyBasketObjects));
  // An unregistered record comes back as null, so the test has to stop here before the fields are
  // read through the pointer.
  ASSERT_NE(basket, nullptr);
  Names fields;
  for (auto& f : basket->fields) fields.push_back(f.name);
  EXPECT_EQ(fields, (Names{"_name", "objects", "index", "_counter"}));
  // Index 3 is _counter, the last of the four names just compared. It is registered like the
  // others but marked as not public.
  EXPECT_FALSE(basket->fields[3].isPublic);

  const RecordInfo* patch = world.registry.FindRecord(typeid(GrowFieldClass));
  ASSERT_NE(patch, nullptr);
  // The vector is reused. Without clearing it, the basket's four names would stand in front of the
  // patch's six and the comparison below would see ten.
  fields.clear();
  for (auto& f : patch->fields) fields.push_back(f.name);
  EXPECT_EQ(fields, (Names{"name", "_crops", "timeArr", "_val", "_increaseVal", "easeType"}));

  // Turns an enumeration into "name=number" strings, so one comparison pins the names, their order
  // and their numeric values together.
  auto values = [&](std::type_index type) { return EnumValues(world.registry, type); };
  // The numbers matter as much as the names: the counter tests pass plain integers to UpdateText,
  // where 0 is the cane counter and 1 the corn counter, the same values as SugarCane and Corn
  // here.
  EXPECT_EQ(values(typeid(CropType)), (Names{"SugarCane=0", "Corn=1", "Custom=2", "None=3"}));
  // None is 4 here but 3 in CropType, so the number of one enumeration can't stand in for the
  // other.
  EXPECT_EQ(
      values(typeid(BackBtnScript::CurrentBtnState)),
      (Names{"SugarCaneMachine=0", "CornMachine=1", "PopCornMachine=2", "EggMachine=3", "None=4"}));
  EXPECT_EQ(values(typeid(StackMaker::CurrentState)), (Names{"machine=0", "character=1"}));
}

// The manager's station references are typed: a scene sets them to the stations and is told
// when one names a component of another kind.
TEST(Registration, StationReferencesTakeOnlyTheirStation) {
  // Loads a small scene with two correct station references and one of the wrong kind, then checks
  // both halves of the outcome: the bad one is reported and left empty, and the good ones are
  // still set.
  TestWorld world;
  // All three references name an object that exists and a component it really has. The only thing
  // wrong is that popCronManager is given an EggSystemManager, so the problem reported below can
  // come only from the mismatch between the field's type and the component's.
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
  // One rejected reference is enough to make the load return false, yet the objects stay in the
  // scene, which is why the lookups further down still find them.
  EXPECT_FALSE(LoadSceneContent(*world.scene, doc, "farm.json", problems));
  // Exactly one problem: the two matching references must not be reported. It is an assertion
  // because the next line reads problems[0].
  ASSERT_EQ(problems.size(), 1u);
  // The problem's location has to contain the field's name, so that whoever edits the scene can
  // find the reference to correct.
  EXPECT_NE(problems[0].where.find("popCronManager"), std::string::npos) << problems[0].Text();

  GameObject* manager = FindObject(*world.scene, "Manager", nullptr, nullptr);
  ASSERT_NE(manager, nullptr);
  const auto& gm = *manager->GetComponent<GameManager>();
  // Compares addresses, not contents: the reference must lead to the very component on the Juice
  // object, found here through a separate lookup.
  EXPECT_EQ(gm.sugarCaneMachine.get(),
            FindObject(*world.scene, "Juice", nullptr, nullptr)->GetComponent<SugarCaneMachine>());
  EXPECT_EQ(gm.eggSystemManager.get(),
            FindObject(*world.scene, "Egg", nullptr, nullptr)->GetComponent<EggSystemManager>());
  // The mismatched reference ends up empty. It is neither pointed at the egg station nor filled
  // with some other component.
  EXPECT_FALSE(gm.popCronManager);
}

}  // namespace
}  // namespace sc::test
