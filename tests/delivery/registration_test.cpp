// The delivery components are reachable by their names, fields in declaration order, with the
// state only code writes read-only to scenes, every type the folder registers in the table, and
// the machine input triggers' roles by the numbers scenes rely on.
#include <gtest/gtest.h>

#include "delivery/my_custom_trigger_manager.h"
#include "delivery/my_sugar_maker_trigger_manager.h"
#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

const Registered kTypes[] = {
    {"TriggerAbleObjects",
     {"cornObjects", "sugarCaneObjects", "cornObjectsStartPositions",
      "sugarCaneObjectsStartPosition", "cornObjIndex", "sugarCaneObjIndex", "incraeseVal",
      "cornParent", "sugarCaneParent"},
     {"MoveToTarget"},
     {"cornObjIndex", "sugarCaneObjIndex"}},
    {"SimpleTriggerHandler",
     {"_OnTrigger", "OnTriggerExitEvent", "onMovementComplete", "AllCounterFullEvent",
      "OnFianlization", "_OnFillImageComplete", "_time", "timeToMove", "counter", "maxCounter",
      "target", "targets", "targetIndex", "cropType", "targetMove", "cropCounter", "isBasket"},
     {"ChangeEvent", "FillImage", "FillBack", "MoveToTarget", "ActivateTarget", "ResetCounter"},
     {"counter"}},
    {"MyCustomTriggerManager",
     {"machineTypes", "rigidbodies", "sugarMachine", "sugarcaneBigMachineManager", "liquid"},
     {},
     {}},
    {"MySugarMakerTriggerManager", {"machineTypes"}, {}, {}},
};

TEST(DeliveryRegistration, EveryFieldAndOperationInOrder) {
  TestWorld world;
  ExpectFolderRegistered(world.registry, "delivery", kTypes);
}

TEST(DeliveryRegistration, TheInputTriggerRoles) {
  TestWorld world;
  EXPECT_EQ(EnumValues(world.registry, typeid(MyCustomTriggerManager::MachineTypes)),
            (Names{"cornMachine=0", "SugarCaneMachine=1", "BigSugarCaneMachine=2", "morpher=3",
                   "scaler=4"}));
  EXPECT_EQ(EnumValues(world.registry, typeid(MySugarMakerTriggerManager::MachineTypes)),
            (Names{"Culling=0", "BarMaker=1", "CubeMaker=2"}));
}

}  // namespace
}  // namespace sc::test
