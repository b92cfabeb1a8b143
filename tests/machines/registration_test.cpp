// The machines' components are reachable by their names, fields in declaration order, with
// the state only code writes read-only to scenes and the designer defaults in place; every type
// the folder registers is in the table.
#include <gtest/gtest.h>

#include "game_common/blade_state.h"
#include "machines/big_sugar_maker_machine.h"
#include "machines/big_sugarcane_script.h"
#include "machines/sugar_block_script.h"
#include "machines/sugar_cane_machine.h"
#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Each row holds a type name, its fields, its methods and then the fields a scene may read but not
// set, so every name in the fourth list also stands in the second. A new field goes in at its
// place in the declaration, not at the end. Names are compared as text, so spellings such as
// startposition, RandomMax and SugarBar have to match the registered ones exactly. val is
// read-only for BigSugarcaneScript but not for SugarBlockScript, where it is the stopping margin
// set on the template. valueToMove stays settable although ScaleLiquidVolume advances it, because
// it also gives the first target.
const Registered kTypes[] = {
    {"SugarCaneMachine",
     {"sugarCane",
      "_currentSugarCane",
      "spawnedSugarCanes",
      "spawnedSugarCaneCounter",
      "yValue",
      "startValue",
      "time",
      "_spawnPoint",
      "glass",
      "glassWithJuices",
      "glassSpawnPoint",
      "glassFinalPoint",
      "finalPointsAfterJuice",
      "scaleVals",
      "_validate",
      "_val",
      "_increaseVal",
      "timeToFill",
      "glassMovementTime",
      "spawnedGlassCounter",
      "particles",
      "autoMoveAndRotates",
      "sugarCanes",
      "activateMachine"},
     {"SpawnSugarCanes", "SpawnGlass", "MoveGlass", "ActivateSugarCane", "JuiceUp",
      "MoveGlassAfterJuiceUp", "EnableDisableThings", "ScaleUpJuice", "DisableParticles",
      "ResetSugarCaneMachine", "SetTimeArray"},
     {"_currentSugarCane", "spawnedSugarCanes", "spawnedSugarCaneCounter", "glassWithJuices",
      "_val", "spawnedGlassCounter"}},
    {"GlassWithJuice",
     {"machine", "juice", "cap", "straw", "objectsToEnable", "startposition"},
     {"JuiceUp", "JuiceDown", "EnableDisableObjects"},
     {"machine", "startposition"}},
    {"LiquidScaler",
     {"liquid", "valueToMove", "fromValue", "_time", "divVal"},
     {"ScaleLiquidVolume"},
     {"fromValue"}},
    {"Morpher",
     {"skinnedMesh", "fromValue", "maxValue", "index", "randomMin", "RandomMax", "ease",
      "_validate"},
     {"DoAction"},
     {"fromValue"}},
    {"SugarcaneBigMachineManager",
     {"sugarCaneObject",
      "spawnPoint",
      "baseSp",
      "spawnedSugarCaneObjects",
      "parent",
      "forwardPath",
      "sugarCaneObject2",
      "spawnPoint2",
      "spawnedSugarCaneObjects2",
      "parent2",
      "forwardPath2",
      "speed",
      "delay",
      "count",
      "Obj",
      "spawnedObjs",
      "spPoint",
      "objsIndex",
      "parent3",
      "lastRandomNumber",
      "prevRandomNo",
      "particleSystems",
      "index"},
     {"SpawnSugarCanes", "ActivateMachines", "ActivateMachines2", "ActivateObjs",
      "EnableDisableParticles", "generateRandomNumber"},
     {"spawnedSugarCaneObjects", "spawnedSugarCaneObjects2", "spawnedObjs", "objsIndex",
      "lastRandomNumber", "prevRandomNo", "index"}},
    {"BigSugarcaneScript",
     {"rbs", "forwardPath", "currentIndex", "speed", "timeToLook", "isGoingSugarcane",
      "currentState", "val"},
     {"CustomUpdate", "MoveForward", "Move", "IsReachedTarget"},
     {"forwardPath", "currentState", "val"}},
    {"BladeMover", {"blades", "delay", "speed"}, {}, {}},
    {"BladeScript",
     {"bladeMover", "yVal", "yStartVal", "currentBladeState", "pos"},
     {"CustomUpdate", "MovingUp", "MovingDown", "IsReachedPosition"},
     {"pos"}},
    {"BigSugarMakerMachine",
     {"scrollSpeed", "rend", "parentSugarBlocks", "spawnPoint", "forwardPath", "sugarBlock",
      "spawnedSugarBlocks", "currentSugarBlockIndex", "sugarBlockSpawnCounter",
      "sugarBlockActivationDelay", "parentSugarBars", "forwardPathSugarBar", "startPointsSugarBars",
      "SugarBar", "spawnedSugarBars", "currentSugarBarIndex", "SugarBarSpawnCounter", "speed"},
     {"SpawnSugarBlocks", "SpawnSugarBars", "ActivateSugarBlocks", "ActivateSugarBlock",
      "ActivateSugarBar"},
     {"spawnedSugarBlocks", "currentSugarBlockIndex", "spawnedSugarBars", "currentSugarBarIndex"}},
    {"SugarBlockScript",
     {"rbs", "forwardPath", "currentIndex", "timeToLook", "currentState", "val"},
     {"CustomUpdate", "MoveForward", "Move", "IsReachedTarget"},
     {"forwardPath", "currentState"}},
};

// Works from the registry alone: no component is created, so a failure here points to a
// registration or to a row of kTypes, not to how a machine behaves.
TEST(MachinesRegistration, EveryFieldInOrder) {
  TestWorld world;
  ExpectFolderRegistered(world.registry, "machines", kTypes);
}

// Pins both the names and the numbers, so inserting or reordering an enumerator fails here even
// when the code using it still compiles.
TEST(MachinesRegistration, TheEnumerations) {
  TestWorld world;
  // The lookup goes by C++ type, which keeps this CurrentState apart from the one nested in
  // SugarBlockScript with the same enumerators.
  EXPECT_EQ(EnumValues(world.registry, typeid(BigSugarcaneScript::CurrentState)),
            (Names{"idle=0", "MovingForward=1"}));
  EXPECT_EQ(EnumValues(world.registry, typeid(SugarBlockScript::CurrentState)),
            (Names{"idle=0", "MovingForward=1"}));
  // None is 2, not 0, so a BladeState that is merely zeroed means MovingUp.
  EXPECT_EQ(EnumValues(world.registry, typeid(BladeState)),
            (Names{"MovingUp=0", "MovingDown=1", "None=2"}));
}

// Only the sugar maker's belt speed has a designer default; every other value starts at zero.
TEST(MachinesRegistration, FreshComponentsStartAtTheirDefaults) {
  // No frame is stepped in this test. The sugar maker builds its pools in its first frame, and
  // this one has no templates or spawn point to build from.
  TestWorld world;
  GameObject& o = world.Object("Machines");
  const auto& maker = world.Add<BigSugarMakerMachine>(o);
  // Belt texture offset per second of game time: after 4 s the offset is 4 * 0.5 = 2.
  EXPECT_FLOAT_EQ(maker.scrollSpeed, 0.5f);
  EXPECT_EQ(maker.currentSugarBlockIndex, 0);
  // Separate from scrollSpeed: this one moves the blocks, so a scene has to set it before they can
  // travel. At 4, a frame of 1/64 s moves a block 0.0625.
  EXPECT_FLOAT_EQ(maker.speed, 0);
  const auto& juice = world.Add<SugarCaneMachine>(o);
  EXPECT_EQ(juice.spawnedGlassCounter, 0);
  // A run with no heights reports a fault against scaleVals, so a scene must list them or have
  // OnValidate fill them with _validate set.
  EXPECT_TRUE(juice.scaleVals.empty());
  // idle is the zero enumerator, so a zeroed state is a resting one.
  EXPECT_EQ(world.Add<BigSugarcaneScript>(o).currentState, BigSugarcaneScript::CurrentState::idle);
  EXPECT_EQ(world.Add<SugarBlockScript>(o).currentState, SugarBlockScript::CurrentState::idle);
}

}  // namespace
}  // namespace sc::test
