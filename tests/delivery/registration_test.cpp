// The machine input triggers are reachable by their names, with their fields in declaration
// order and their roles by the numbers scenes rely on.
#include <gtest/gtest.h>

#include "delivery/my_custom_trigger_manager.h"
#include "delivery/my_sugar_maker_trigger_manager.h"
#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

TEST(DeliveryRegistration, TheInputTriggersAndTheirRoles) {
  TestWorld world;
  ExpectRegistered(world.registry, {"MyCustomTriggerManager",
                                    {"machineTypes", "rigidbodies", "sugarMachine",
                                     "sugarcaneBigMachineManager", "liquid"},
                                    {},
                                    {}});
  ExpectRegistered(world.registry, {"MySugarMakerTriggerManager", {"machineTypes"}, {}, {}});
  EXPECT_EQ(EnumValues(world.registry, typeid(MyCustomTriggerManager::MachineTypes)),
            (Names{"cornMachine=0", "SugarCaneMachine=1", "BigSugarCaneMachine=2", "morpher=3",
                   "scaler=4"}));
  EXPECT_EQ(EnumValues(world.registry, typeid(MySugarMakerTriggerManager::MachineTypes)),
            (Names{"Culling=0", "BarMaker=1", "CubeMaker=2"}));
}

}  // namespace
}  // namespace sc::test
