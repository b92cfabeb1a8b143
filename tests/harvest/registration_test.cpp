// Every field and operation of the harvest components is reachable by its name, in the order
// the components declare them; state only code writes is read-only to scenes. Every type the
// folder registers is in the table.
#include <gtest/gtest.h>

#include "game_common/crop_type.h"
#include "harvest/basket_objects.h"
#include "harvest/grow_field_class.h"
#include "harvest/stack_maker.h"
#include "support/registered_names.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// The expected registration of the folder, one row per component: its registered name, its fields,
// its operations, and last the fields that scenes may only read. A name in the last list also
// stands in the field list, so a new field that only code writes goes into both. The spellings are
// the registered ones, odd ones such as "_spawnedleaveParticless" included, and must match letter
// for letter. An empty list is an expectation too: PlayerTreeDetector is registered with no fields
// and no operations, and ObjectTweener has nothing that is read-only.
const Registered kTypes[] = {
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

// Adding, renaming or moving a field or operation in a harvest component means editing its row in
// kTypes in the same way. The basket entry, the field patch and the enumerations have no row
// there; the next test covers them.
TEST(HarvestRegistration, EveryFieldAndOperationInOrder) {
  TestWorld world;
  ExpectFolderRegistered(world.registry, "harvest", kTypes);
}

// Copies the names in the record's own order, so comparing the result with a list checks order as
// well as content: the same fields in another order fail. A record with no fields gives an empty
// list.
Names FieldNames(const RecordInfo& record) {
  Names fields;
  for (auto& f : record.fields) fields.push_back(f.name);
  return fields;
}

// These types are looked up by their C++ type instead of by a registered name. The two null checks
// are ASSERTs because the lines after them dereference the record; the comparisons are EXPECTs, so
// one mismatch does not hide the others.
TEST(HarvestRegistration, TheBasketEntryTheFieldPatchAndTheEnumerations) {
  TestWorld world;
  const RecordInfo* basket = world.registry.FindRecord(typeid(MyBasketObjects));
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(FieldNames(*basket), (Names{"_name", "objects", "index", "_counter"}));
  // Position 3 is "_counter" in the list just compared, so this line has to follow if the fields
  // are reordered.
  EXPECT_FALSE(basket->fields[3].isPublic);

  const RecordInfo* patch = world.registry.FindRecord(typeid(GrowFieldClass));
  ASSERT_NE(patch, nullptr);
  // Only names and order are checked for the patch, not which of its fields are public.
  EXPECT_EQ(FieldNames(*patch),
            (Names{"name", "_crops", "timeArr", "_val", "_increaseVal", "easeType"}));

  // Each entry reads "name=number", so the comparisons below fail when an enumerator is renumbered
  // as well as when it is renamed. Inserting a crop before Corn, for example, would turn "Corn=1"
  // into "Corn=2".
  auto values = [&](std::type_index type) { return EnumValues(world.registry, type); };
  EXPECT_EQ(values(typeid(CropType)), (Names{"SugarCane=0", "Corn=1", "Custom=2", "None=3"}));
  EXPECT_EQ(values(typeid(StackMaker::CurrentState)), (Names{"machine=0", "character=1"}));
}

}  // namespace
}  // namespace sc::test
