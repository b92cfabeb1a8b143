// The stations' components are reachable by their names, fields in declaration order, with
// the state only code writes read-only to scenes; every type the folder registers is in the
// table.
#include <gtest/gtest.h>

#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Pins the names under which the stations' components are registered and compares them with the
// registry of a fresh TestWorld. Each row holds the type's name, its fields, its methods and,
// last, the fields a scene may read but not set. A read-only field stands in two lists: `counter`
// closes EggSystemManager's fields and is named again at the end of the row. Empty braces mean
// none, as with PopCornDetector, which has one field, no methods and no read-only state.
const Registered kTypes[] = {
    {"PopCronManager",
     {"fireAnim", "popCorneStartAnim", "popCornRise", "corns", "popCorn", "bowl", "cornParent",
      "cornGameObject", "smokeLeft", "smokeRight", "time", "popcornFlyTime", "cornInitialPos",
      "popCornPos", "count", "counter", "once"},
     {"SetFire", "PlayLeftSmoke", "PlayRightSmoke", "RisePopCorn", "PopCorns",
      "StartPopcornStartAnim", "CapMoveUp", "CapRemove", "PopCornIdle", "PopcornCooked", "Bowl",
      "BowlCornParentChange", "ActivePopCorn", "PopCornSplineMove"},
     {"cornInitialPos", "popCornPos", "count", "counter", "once"}},
    {"PopCornDetector", {"manager"}, {}, {}},
    {"SetPopCornAnimatorClip", {"setPopCornAnimatorClip"}, {"CapMove", "PopCornIdle"}, {}},
    {"EggSystemManager",
     {"animSandwich", "animFrypan", "animFire", "plate", "eggMat", "counter"},
     {"ChangeFire", "OnEggFry", "ChangeEggColor", "OffFryEgg", "SwitchToSandwich", "OnPlate"},
     {"counter"}},
    {"CornPeelingScript",
     {"cornObject", "col", "time", "_yVal", "colliderParent", "cornPrefab", "_spawnedCornPrefabs",
      "spawnPoint", "index", "origY", "timeToGoUp", "delayToGoUp", "rigidBodyCollider",
      "_autoMoveAndRotate"},
     {"MoveObject", "EnableCollider", "DeactivateCubes"},
     {"cornObject", "origY"}},
    {"CornScript", {"cornPieces", "parent", "validate", "cube"}, {}, {}},
    {"CornTrigger", {"cube", "targets", "index"}, {"Instantiate"}, {}},
    {"BigContainerManager", {"corns", "pathManagers", "cornOnTime"}, {"ThrowCorns"}, {}},
    {"CustomerCenimaticManager",
     {"emojis", "things", "demand", "popTime", "easeType", "counter"},
     {"off1", "off2", "off3"},
     {"counter"}},
};

// The whole folder is checked in one call, so renaming, adding or reordering a registered field
// needs the same change in its row above.
TEST(StationsRegistration, EveryFieldInOrder) {
  TestWorld world;
  ExpectFolderRegistered(world.registry, "stations", kTypes);
}

}  // namespace
}  // namespace sc::test
