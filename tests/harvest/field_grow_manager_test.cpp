// Field regrowth: the count of finished crops, the wave and its delays, colliders back only
// when the last crop has grown, the H key, and the editor-time set-up of the patches.
#include "harvest/field_grow_manager.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/crop_scene.h"

namespace sc::test {
namespace {

// Follows a field from its last finished crop to a fresh one. IncreaseCounter counts finishes up
// to maxCounter, then clears the Attack flag and schedules GrowField by name; GrowField shrinks
// the patch picked by index, restores its stages and grows the crops one after another, with the
// colliders returning last. The tests step a simulated clock at 60 frames a second and compare
// scales either side of each deadline. The closing tests cover the editor-time set-up in
// OnValidate, which fills patches, computes delays and claims crops.
float ScaleOf(const Ref<Transform>& crop) {
  return crop->localScale().x;
}

// Needed beside AllCollidersOn because that one being false still allows some colliders to be on,
// while the wave tests must show that none is.
bool AnyColliderOn(CropScene& s, const GrowFieldClass& patch) {
  for (auto& crop : patch._crops) {
    if (s.ColliderOn(CropTriggerOf(*crop))) return true;
  }
  return false;
}
// True for a patch with no crops, so it proves something only where the patch is known to be
// filled.
bool AllCollidersOn(CropScene& s, const GrowFieldClass& patch) {
  for (auto& crop : patch._crops) {
    if (!s.ColliderOn(CropTriggerOf(*crop))) return false;
  }
  return true;
}

TEST(FieldCount, TheLastFinishedCropClearsAttackAndRegrowsEightSecondsLater) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 5, 1);
  s.w.Step();
  // Set by hand, since no character is attacking here; without it the cleared flag below would
  // show nothing.
  s.anim->SetBool("Attack", true);
  // Four of five finishes stop one short, so nothing may be cleared or scheduled yet.
  for (int i = 1; i <= 4; ++i) field.IncreaseCounter();
  EXPECT_EQ(field.finishedCrops(), 4);
  EXPECT_TRUE(s.Attack());
  EXPECT_FALSE(field.IsInvoking("GrowField"));

  field.IncreaseCounter();
  // The count goes back to 0 on the fifth finish itself, not when the field regrows eight seconds
  // later.
  EXPECT_EQ(field.finishedCrops(), 0);
  EXPECT_FALSE(s.Attack());
  EXPECT_TRUE(field.IsInvoking("GrowField"));

  const GrowFieldClass& patch = field.growFields[0];
  // The finishes were only counted and no crop was cut, so the scale stays 1 until GrowField
  // itself shrinks the crops.
  s.w.RunFor(7.9);
  EXPECT_EQ(ScaleOf(patch._crops[4]), 1.0f) << "still waiting";
  // Brings the clock to 8.05 s, just past the wait, when a crop is at zero or has barely begun to
  // grow.
  s.w.RunFor(0.15);
  EXPECT_FALSE(field.IsInvoking("GrowField"));
  for (auto& crop : patch._crops) EXPECT_LT(ScaleOf(crop), 0.1f) << "shrunk, then growing";
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST(FieldCount, CropsFinishedDuringTheWaitCountTowardsTheNextCycle) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 2, 1);
  s.w.Step();
  field.IncreaseCounter();
  field.IncreaseCounter();
  // The second finish reaches the limit of 2 and wraps the count to 0, so this third one makes it
  // 1.
  field.IncreaseCounter();
  EXPECT_EQ(field.finishedCrops(), 1);
  s.w.RunFor(8.1);
  EXPECT_EQ(field.finishedCrops(), 1) << "regrowth leaves the count alone";
}

TEST(FieldCount, WithoutTheCharactersAnimatorTheFieldStillRegrows) {
  CropScene s;
  // Clearing Attack faults without an animator. That fault must be reported but must not stop the
  // regrowth from being scheduled.
  s.manager->_anim = nullptr;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 1, 1);
  s.w.Step();
  field.IncreaseCounter();
  s.w.Collect();
  EXPECT_EQ(s.w.faults.size(), 1u) << "the missing animator is reported";
  EXPECT_TRUE(field.IsInvoking("GrowField"));
}

TEST(FieldWave, CropsGrowInTurnAndCollidersReturnWhenTheLastHasGrown) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::Corn, 3, 2, 0.1f);
  s.w.Step();
  CropScene::CutDown(field);
  const GrowFieldClass& patch = field.growFields[0];
  ASSERT_FALSE(AnyColliderOn(s, patch));
  // Cutting everything down completed the count and scheduled a GrowField of its own. Cancelling
  // it leaves the direct call below as the only wave.
  field.CancelInvoke();

  field.GrowField();
  for (auto& crop : patch._crops) {
    EXPECT_EQ(ScaleOf(crop), 0.0f);
    EXPECT_EQ(s.ActiveStages(CropTriggerOf(*crop)), 2) << "stages are back at once";
    EXPECT_EQ(CropTriggerOf(*crop).counter, 0);
  }
  // Delays 0.11, 0.21 and 0.31 s; each crop takes 2 s.
  s.w.Step(10);  // 0.167 s
  // Past the first delay of 0.11 s but short of the second at 0.21 s, so exactly one crop has
  // begun.
  EXPECT_GT(ScaleOf(patch._crops[0]), 0.0f);
  EXPECT_EQ(ScaleOf(patch._crops[1]), 0.0f);
  EXPECT_EQ(ScaleOf(patch._crops[2]), 0.0f);
  // Crop 0 finishes at 2.11 s and crop 1 at 2.21 s, so this moment falls between the two.
  s.w.Step(119);  // 2.15 s
  EXPECT_EQ(ScaleOf(patch._crops[0]), 1.0f);
  EXPECT_LT(ScaleOf(patch._crops[1]), 1.0f);
  EXPECT_FALSE(AnyColliderOn(s, patch));
  // Crop 1 is done but crop 2 needs until 2.31 s. Two full-grown crops out of three must still not
  // bring back a single collider.
  s.w.Step(8);  // 2.283 s
  EXPECT_EQ(ScaleOf(patch._crops[1]), 1.0f);
  EXPECT_LT(ScaleOf(patch._crops[2]), 1.0f);
  EXPECT_FALSE(AnyColliderOn(s, patch)) << "not before the last crop has grown";
  // Frame 142 is the first one checked after 2.31 s, the end of the last crop's growth.
  s.w.Step(5);  // 2.367 s
  EXPECT_EQ(ScaleOf(patch._crops[2]), 1.0f);
  EXPECT_TRUE(AllCollidersOn(s, patch));
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST(FieldWave, AWholeCycleFromCuttingToCuttingAgain) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 3, 3);
  s.w.Step();
  s.anim->SetBool("Attack", true);
  CropScene::CutDown(field);
  EXPECT_FALSE(s.Attack());
  // Three crops of three stages make nine cuts. The counter wraps round at the pool size, hence
  // the remainder.
  EXPECT_EQ(s.pickups->sugarCaneParticleCounter, 9 % kPoolSize);
  // Eight seconds of waiting, then 0.31 s of delay and 2 s of growth for the last crop, with 0.1 s
  // to spare.
  s.w.RunFor(8 + 2.31 + 0.1);
  const GrowFieldClass& patch = field.growFields[0];
  EXPECT_TRUE(AllCollidersOn(s, patch));
  for (auto& crop : patch._crops) EXPECT_EQ(ScaleOf(crop), 1.0f);

  CropTrigger& first = CropTriggerOf(*patch._crops[0]);
  first.IsTriggered();
  EXPECT_EQ(first.counter, 1) << "cut again after regrowth";
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST(FieldWave, ScaleAllCropsDownHidesEveryPatchAndSchedulesNothing) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 2, 1);
  FieldGrowManager& other = s.Field("Other", CropType::SugarCane, 2, 1);
  // Adds a second patch while index still points at the first, to show that this call reaches
  // every patch and not just the chosen one.
  field.growFields.push_back(other.growFields[0]);
  s.w.Step();
  field.ScaleAllCropsDown();
  for (auto& patch : field.growFields) {
    for (auto& crop : patch._crops) EXPECT_EQ(ScaleOf(crop), 0.0f);
  }
  EXPECT_FALSE(field.IsInvoking("GrowField"));
  // No tweens means that the scales were set directly, so nothing is left running that could later
  // change them.
  EXPECT_EQ(s.w.scene->tweens().activeCount(), 0u);
}

TEST(FieldWave, APatchWithoutCropsOrDelaysIsAReportedFault) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 2, 1);
  s.w.Step();
  // Three broken states, one after another: no delays, then no crops either, then an index beyond
  // the only patch. Each must fault instead of reading outside a list.
  field.growFields[0].timeArr.clear();
  EXPECT_FALSE(s.w.scene->Guard(&field, [&] { field.GrowField(); }));
  field.growFields[0]._crops.clear();
  EXPECT_FALSE(s.w.scene->Guard(&field, [&] { field.GrowField(); }));
  field.index = 3;
  EXPECT_FALSE(s.w.scene->Guard(&field, [&] { field.GrowField(); }));
}

// ---- The H key

TEST(FieldHKey, HoldingHStartsAWaveOnEveryFrameFromTheCurrentScale) {
  CropScene s;
  // Corn, so that no shrink tweens of the cut are still about.
  FieldGrowManager& field = s.Field("Field", CropType::Corn, 3, 2);
  s.w.Step();
  CropScene::CutDown(field);
  field.CancelInvoke();
  const GrowFieldClass& patch = field.growFields[0];
  // Half size tells a wave that starts from the current scale apart from GrowField, which would
  // set the crops to zero first.
  for (auto& crop : patch._crops) crop->SetLocalScale(Vec3::One() * 0.5f);

  s.w.RunFor(1);  // the pickups' bounce and spin are over
  EXPECT_EQ(s.w.scene->tweens().activeCount(), 0u) << "no wave without H";

  // Three frames last 0.05 s, less than the shortest delay of 0.11 s, so every tween is still
  // waiting. That makes 3 x (3 + 1) = 12 active ones and leaves the scale at exactly 0.5.
  s.StepHolding(Key::H, 3);
  // One tween per crop and one more on the last crop, per frame.
  EXPECT_EQ(s.w.scene->tweens().activeCount(), 3u * 4u);
  for (auto& crop : patch._crops) {
    EXPECT_EQ(s.ActiveStages(CropTriggerOf(*crop)), 2);
    EXPECT_EQ(ScaleOf(crop), 0.5f) << "H does not shrink the crops first";
  }
  // At 15 frames, or 0.25 s, the first crop is past its delay and growing.
  s.w.Step(12);
  EXPECT_GT(ScaleOf(patch._crops[0]), 0.5f);
  s.w.RunFor(2.5);
  EXPECT_TRUE(AllCollidersOn(s, patch));
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

// ---- Delays and the editor-time set-up

struct DelayCase {
  float increaseVal;
  int crops;
  std::vector<float> want;
};

TEST(FieldDelays, SetTimeArrayStepsFromAHundredthOfASecond) {
  // Delay i is 0.01 plus (i + 1) times the step, so a step of 0.25 gives 0.26 and then 0.51. A
  // step of zero gives equal delays, and a patch with no crops gets an empty list.
  const DelayCase cases[] = {
      {0.1f, 3, {0.11f, 0.21f, 0.31f}},
      {0.25f, 2, {0.26f, 0.51f}},
      {0.0f, 2, {0.01f, 0.01f}},
      {0.3f, 0, {}},
  };
  for (const DelayCase& c : cases) {
    CropScene s;
    FieldGrowManager& field = s.Field("Field", CropType::SugarCane, c.crops, 1, c.increaseVal);
    GrowFieldClass& patch = field.growFields[0];
    // Five stale values, more than any case needs, show that the list is rebuilt and not added to
    // or overwritten in part.
    patch.timeArr = {9, 9, 9, 9, 9};
    patch.SetTimeArray();
    ASSERT_EQ(patch.timeArr.size(), c.want.size()) << c.increaseVal;
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(patch.timeArr[i], c.want[i], 1e-5);
    // _val is the running sum: it ends on the last delay, or stays at the starting 0.01 when there
    // are no crops.
    EXPECT_NEAR(patch._val, c.want.empty() ? 0.01f : c.want.back(), 1e-5);
  }
}

// Sets up two patches with index at the second, so that work done on the chosen patch can be told
// from work done on all. The chosen one starts with no crops, and the two rows hold the crops that
// the set-up may gather.
class FieldEditorSetup : public ::testing::Test {
 protected:
  FieldEditorSetup() {
    GameObject& o = s.w.Object("Field");
    field = &s.w.Add<FieldGrowManager>(o);
    GrowFieldClass other;
    other._increaseVal = 0.5f;
    other._crops.emplace_back(s.Crop("Lone", CropType::Corn, 1).transform());
    GrowFieldClass patch;
    patch._increaseVal = 0.1f;
    field->growFields = {other, patch};
    field->index = 1;
    rowA = &s.w.Object("RowA", &o);
    rowB = &s.w.Object("RowB", &o);
    s.Crop("A0", CropType::SugarCane, 1, {0, 0, 0}, rowA);
    s.Crop("A1", CropType::SugarCane, 1, {1, 0, 0}, rowA);
    s.Crop("B0", CropType::SugarCane, 1, {0, 0, 1}, rowB);
    // The order of the rows here and of the children within them decides the order of the crops,
    // and so which crop grows first.
    field->parent = {rowA->transform(), rowB->transform()};
  }
  std::vector<std::string> CropNames() const {
    std::vector<std::string> out;
    for (auto& crop : field->growFields[1]._crops) out.push_back(crop->gameObject().name());
    return out;
  }
  CropScene s;
  FieldGrowManager* field = nullptr;
  GameObject* rowA = nullptr;
  GameObject* rowB = nullptr;
};

TEST_F(FieldEditorSetup, AssignCropValidateFillsThePatchFromTheParentsChildren) {
  field->AssignCropValidate = true;
  s.w.scene->RunEditorSetup();
  EXPECT_EQ(CropNames(), (std::vector<std::string>{"A0", "A1", "B0"}));
  EXPECT_EQ(field->maxCounter, 3);
  for (auto& crop : field->growFields[1]._crops) {
    EXPECT_EQ(CropTriggerOf(*crop).fieldGrow.get(), field);
  }
  EXPECT_EQ(field->growFields[1].timeArr.size(), 3u);
  ASSERT_EQ(field->growFields[0].timeArr.size(), 1u) << "every patch gets its delays";
  // The other patch uses its own step of 0.5, so its single delay is 0.01 + 0.5.
  EXPECT_NEAR(field->growFields[0].timeArr[0], 0.51f, 1e-5);
  EXPECT_EQ(CropTriggerOf(*field->growFields[0]._crops[0]).fieldGrow.get(), nullptr)
      << "only patch `index` is claimed";

  field->OnValidate();
  EXPECT_EQ(CropNames().size(), 3u) << "a second run rebuilds rather than appends";
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST_F(FieldEditorSetup, ValidateRecomputesDelaysClaimsTheCropsAndClearsItself) {
  field->growFields[1]._crops = {rowA->transform().GetChild(0), rowB->transform().GetChild(0)};
  // Deliberately different from the two crops listed, so that any recount would show.
  field->maxCounter = 7;
  field->_validate = true;
  field->OnValidate();
  EXPECT_FALSE(field->_validate);
  EXPECT_EQ(field->maxCounter, 7) << "_validate leaves the count to the designer";
  EXPECT_EQ(field->growFields[1].timeArr.size(), 2u);
  for (auto& crop : field->growFields[1]._crops) {
    EXPECT_EQ(CropTriggerOf(*crop).fieldGrow.get(), field);
  }
}

TEST_F(FieldEditorSetup, InstantiatorCopiesTheTemplateOverEveryCropAtTheTemplatesHeight) {
  GameObject& cane = s.w.scene->CreateTemplate("CaneCopy");
  // Only the height of 0.7 should reach the copies; the 9s would expose a copy that kept the
  // template's own x or z.
  cane.transform().SetPosition({9, 0.7f, 9});
  GameObject& copies = s.w.Object("Copies");
  field->sugarCane = &cane;
  field->_parentChanger = &copies.transform();
  field->growFields[1]._crops = {rowA->transform().GetChild(1), rowB->transform().GetChild(0)};
  // This crop lends its x, z and rotation but not its height of 5, so its copy belongs at (2, 0.7,
  // 3), turned by 90 degrees.
  field->growFields[1]._crops[0]->SetPosition({2, 5, 3});
  field->growFields[1]._crops[0]->SetLocalEulerAngles({0, 90, 0});
  field->instantiator = true;
  field->OnValidate();
  ASSERT_EQ(copies.transform().childCount(), 2);
  Transform& first = copies.transform().GetChild(0);
  EXPECT_EQ(first.gameObject().name(), "CaneCopy");
  EXPECT_NEAR(first.position().x, 2, 1e-5);
  EXPECT_NEAR(first.position().y, 0.7f, 1e-5);
  EXPECT_NEAR(first.position().z, 3, 1e-5);
  EXPECT_LT(Angle(first.rotation(), Euler({0, 90, 0})), 0.01f);
  // The second copy follows crop B0, which was placed at z 1, so copies keep the order of the
  // crops.
  EXPECT_NEAR(copies.transform().GetChild(1).position().z, 1, 1e-5);
}

// GrowField is invoked by its name as a string, so the compiler would not notice a renamed or
// unregistered operation; this list does.
TEST(FieldRegistry, EveryOperationThatScenesAndDelayedCallsNameIsRegistered) {
  CropScene s;
  const struct {
    const char* type;
    std::vector<const char*> ops;
  } types[] = {
      {"FieldGrowManager",
       {"IncreaseCounter", "DisableAnimator", "GrowField", "ScaleAllCropsDown", "OnValidate"}},
      {"CropTrigger",
       {"IsTriggered", "ActivateCollider", "ActivateObject", "AssignCrops", "OnValidate"}},
      {"PlayerAxeController", {"DeactivateParticle"}},
      {"PlayerLumberCraftSystem",
       {"EnableCollider", "DisableCollider", "DisableAnimationNow", "ResetCounter"}},
  };
  for (auto& t : types) {
    const TypeInfo* info = s.w.registry.FindType(t.type);
    // Stops the test here because the next line goes through the pointer.
    ASSERT_NE(info, nullptr) << t.type;
    for (const char* op : t.ops) EXPECT_NE(info->FindOp(op), nullptr) << t.type << "." << op;
  }
  EXPECT_NE(s.w.registry.FindType("PlayerTreeDetector"), nullptr);
  // GrowFieldClass is a record held inside the manager and not a component, so it is looked up by
  // its C++ type and not by a name.
  EXPECT_NE(s.w.registry.FindRecord(typeid(GrowFieldClass)), nullptr);
}

}  // namespace
}  // namespace sc::test
