// Crops: cutting stage by stage, the finish per crop type, Custom crops and the trolleys,
// and the editor-time set-up of the stage models.
#include "harvest/crop_trigger.h"

#include <gtest/gtest.h>

#include "harvest/object_tweener.h"
#include "harvest/stack_maker.h"
#include "support/crop_scene.h"

namespace sc::test {
namespace {

// Cuts crops by calling IsTriggered directly, with no physics contact, and follows the effects on
// the stages, pickups, collider and field count. For cane and corn a touch hides the current stage
// and launches a pickup, and the last touch also finishes the crop and reports it to its
// FieldGrowManager; None and Custom crops depart from this in their own tests. CropScene builds
// the field, and the world must be stepped once before the first touch. Guard returning false
// means that the call faulted.
int PickupsLaunched(const ParticleManager& pm, CropType type) {
  return type == CropType::SugarCane ? pm.sugarCaneParticleCounter : pm.cornParticleCounter;
}

// The angle is unsigned and covers tilt about any axis. It reads as a tilt only for crops whose
// resting local rotation is the identity.
float TiltDegrees(const Transform& t) {
  return Angle(t.localRotation(), Quat::Identity());
}

class CropCutTest : public ::testing::TestWithParam<CropType> {};

TEST_P(CropCutTest, EachTouchCutsOneStageLaunchesOnePickupAndShakes) {
  CropType type = GetParam();
  CropScene s;
  FieldGrowManager& field = s.Field("Field", type, 2, 3);
  s.w.Step();
  CropTrigger& crop = CropTriggerOf(*field.growFields[0]._crops[0]);

  // With three stages, touch 1 leaves two shown and touch 2 leaves one. Until the last stage the
  // counter is both the number of cuts made and the index of the next stage to cut.
  for (int touch = 1; touch <= 2; ++touch) {
    crop.IsTriggered();
    EXPECT_FALSE(crop.objects[touch - 1]->activeSelf()) << "touch " << touch;
    EXPECT_EQ(s.ActiveStages(crop), 3 - touch);
    EXPECT_EQ(crop.counter, touch);
    EXPECT_EQ(PickupsLaunched(*s.pickups, type), touch);
    EXPECT_EQ(s.pickups->leaveParticlesCounter, touch);
    s.w.Step(6);  // halfway through the 0.2 s shake
    EXPECT_GT(TiltDegrees(crop.transform()), 5.0f) << "touch " << touch;
    // Together with the six steps above this outlasts the shake, so the next touch starts from an
    // upright crop.
    s.w.RunFor(0.3);
    EXPECT_LT(TiltDegrees(crop.transform()), 0.01f) << "the shake ends where it began";
  }
  // Two of three stages are gone, which is not a finish, and the collider has to stay on for the
  // last cut.
  EXPECT_EQ(field.finishedCrops(), 0);
  EXPECT_TRUE(s.ColliderOn(crop));

  crop.IsTriggered();
  EXPECT_EQ(s.ActiveStages(crop), 0);
  // Not advancing to 3 keeps the counter a valid index into the three stages.
  EXPECT_EQ(crop.counter, 2) << "the counter stays on the last stage";
  EXPECT_EQ(PickupsLaunched(*s.pickups, type), 3);
  EXPECT_EQ(field.finishedCrops(), 1);
  EXPECT_FALSE(s.ColliderOn(crop));
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

INSTANTIATE_TEST_SUITE_P(Harvested, CropCutTest,
                         ::testing::Values(CropType::SugarCane, CropType::Corn));

TEST(CropFinish, CornVanishesAtOnce) {
  CropScene s;
  CropTrigger& crop =
      CropTriggerOf(*s.Field("Field", CropType::Corn, 2, 1).growFields[0]._crops[0]);
  s.w.Step();
  crop.IsTriggered();
  // The world is not stepped between the touch and this check, so the zero scale must be set
  // directly and not reached by a tween.
  EXPECT_EQ(crop.transform().localScale(), Vec3::Zero());
  EXPECT_FALSE(s.ColliderOn(crop));
}

TEST(CropFinish, SugarCaneTurnsAwayThenShrinks) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 2, 1);
  CropTrigger& crop = CropTriggerOf(*field.growFields[0]._crops[0]);
  // Moved off the origin so that the turn has a definite direction. Looking from the crop towards
  // the point (crop - player) gives minus the player's position, here (-3, 0, 0), hence a forward
  // x of -1.
  s.player->transform().SetPosition({3, 0, 0});
  s.w.Step();
  crop.IsTriggered();
  EXPECT_EQ(crop.transform().localScale(), Vec3::One()) << "the cane first turns";
  EXPECT_FALSE(s.ColliderOn(crop));
  s.w.RunFor(0.1);
  // It faces the point (crop - player), that is along minus the player's position.
  Vec3 facing = crop.transform().forward();
  EXPECT_NEAR(facing.x, -1, 1e-3);
  EXPECT_NEAR(facing.z, 0, 1e-3);
  EXPECT_GT(crop.transform().localScale().x, 0.0f);
  // The shrink is linear: the same step every frame, 1/12 of the size at 60 frames a second.
  std::vector<float> sizes;
  for (int frame = 0; frame < 18; ++frame) {
    s.w.Step();
    sizes.push_back(crop.transform().localScale().x);
  }
  int steps = 0;
  for (size_t i = 1; i < sizes.size(); ++i) {
    // Skips the frames before the shrink and the one that reaches zero, because a step cut short
    // at either end is less than a twelfth.
    if (sizes[i] <= 0 || sizes[i - 1] >= 1) continue;
    EXPECT_NEAR(sizes[i - 1] - sizes[i], 1.0f / 12, 1e-4) << "frame " << i;
    ++steps;
  }
  // Makes sure that the filter above left real steps to compare; otherwise the loop could pass
  // without checking anything.
  EXPECT_GE(steps, 3);
  EXPECT_EQ(crop.transform().localScale(), Vec3::Zero());
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST(CropFinish, OneStageCropFinishesOnTheFirstTouchAfterItsPickup) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 3, 1);
  CropTrigger& crop = CropTriggerOf(*field.growFields[0]._crops[1]);
  s.w.Step();
  // The first touch is also the last here, so a single call must both launch the pickup and count
  // the finish.
  crop.IsTriggered();
  EXPECT_EQ(s.pickups->sugarCaneParticleCounter, 1);
  EXPECT_EQ(field.finishedCrops(), 1);
  EXPECT_EQ(s.ActiveStages(crop), 0);
}

TEST(CropFinish, FinishedCaneOrCornIgnoresFurtherTouchesUntilItsStagesReturn) {
  for (CropType type : {CropType::SugarCane, CropType::Corn}) {
    // A new scene for each type keeps the pickup counters and the finished count starting from
    // zero.
    CropScene s;
    FieldGrowManager& field = s.Field("Field", type, 3, 2);
    CropTrigger& crop = CropTriggerOf(*field.growFields[0]._crops[0]);
    s.w.Step();
    crop.IsTriggered();
    crop.IsTriggered();
    ASSERT_EQ(field.finishedCrops(), 1);
    // A second contact in the same physics step, before the disabled collider takes effect.
    crop.IsTriggered();
    EXPECT_EQ(field.finishedCrops(), 1) << "counted once";
    EXPECT_EQ(PickupsLaunched(*s.pickups, type), 2) << "no ghost pickup";

    // Bringing the stages back is what lets the crop be cut again. Its collider is still off, but
    // that does not matter to a direct call of IsTriggered.
    crop.ActivateObject();
    EXPECT_EQ(crop.counter, 0);
    EXPECT_EQ(s.ActiveStages(crop), 2);
    crop.IsTriggered();
    EXPECT_EQ(PickupsLaunched(*s.pickups, type), 3) << "cut again once regrown";
  }
}

TEST(CropFinish, NoneHidesItsStagesLaunchesNothingAndKeepsItsCollider) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::None, 2, 2);
  CropTrigger& crop = CropTriggerOf(*field.growFields[0]._crops[0]);
  s.w.Step();
  crop.IsTriggered();
  s.w.Step(6);
  EXPECT_LT(TiltDegrees(crop.transform()), 0.01f) << "None never shakes";
  crop.IsTriggered();
  EXPECT_EQ(s.ActiveStages(crop), 0);
  EXPECT_EQ(s.pickups->sugarCaneParticleCounter + s.pickups->cornParticleCounter, 0);
  EXPECT_EQ(s.pickups->leaveParticlesCounter, 0);
  EXPECT_EQ(field.finishedCrops(), 1);
  EXPECT_TRUE(s.ColliderOn(crop));
  EXPECT_EQ(crop.transform().localScale(), Vec3::One());
}

TEST(CropFinish, MissingStageModelIsAReportedFault) {
  CropScene s;
  // Cane with no stages at all: the touch must fault before it launches anything. A Custom crop in
  // the same state is accepted, as a later test shows.
  CropTrigger& crop = s.Crop("Bare", CropType::SugarCane, 0);
  s.w.Step();
  EXPECT_FALSE(s.w.scene->Guard(&crop, [&] { crop.IsTriggered(); }));
  EXPECT_EQ(s.pickups->sugarCaneParticleCounter, 0);
}

// ---- Custom crops

class CustomCropTest : public ::testing::Test {
 protected:
  CustomCropTest() {
    GameObject& stackObject = s.w.Object("Stack");
    stack = &s.w.Add<StackMaker>(stackObject);
    stack->SetEnabled(false);  // no stack to build here, only the trolleys
    // With a value of 1 every finish steps the reveal, so trollyIndex can be followed touch by
    // touch.
    stack->ValueToMod = 1;
    for (int i = 0; i < 2; ++i) {
      GameObject& trolley = s.w.Object("Trolley", &stackObject);
      auto& tweener = s.w.Add<ObjectTweener>(trolley);
      tweener.canes = &s.w.Object("Canes", &trolley);
      tweener.scaleVal = 1.2f;
      stack->trollyes.emplace_back(tweener);
    }
    s.pickups->stack = stack;
    field = &s.Field("Trolleys", CropType::Custom, 3, 2);
    // Well above the finishes any test makes. At 3, the number of crops, the third finish would
    // complete the field and put the count back to 0.
    field->maxCounter = 10;
    crop = &CropTriggerOf(*field->growFields[0]._crops[0]);
    // Runs the first frame only after the stack, trolleys and field are linked, so components
    // start with their references in place.
    s.w.Step();
  }
  CropScene s;
  StackMaker* stack = nullptr;
  FieldGrowManager* field = nullptr;
  CropTrigger* crop = nullptr;
};

TEST_F(CustomCropTest, NeverShakesNorLaunchesAndCountsEveryFinishAgain) {
  crop->IsTriggered();
  EXPECT_EQ(s.ActiveStages(*crop), 2) << "Custom stages stay shown";
  EXPECT_EQ(crop->counter, 1);
  s.w.Step(6);
  EXPECT_LT(TiltDegrees(crop->transform()), 0.01f);
  EXPECT_EQ(stack->trollyIndex, 0);

  crop->IsTriggered();
  EXPECT_EQ(field->finishedCrops(), 1);
  EXPECT_EQ(stack->trollyIndex, 1);
  EXPECT_TRUE(s.ColliderOn(*crop));
  // Unlike cane and corn, a finished Custom crop is not shut off: each further touch counts again,
  // giving 2, 3 and 4, while the trolley index stops at 2.
  for (int more = 2; more <= 4; ++more) {
    crop->IsTriggered();
    EXPECT_EQ(field->finishedCrops(), more);
  }
  EXPECT_EQ(stack->trollyIndex, 2) << "no further than the number of trolleys";
  EXPECT_EQ(s.pickups->sugarCaneParticleCounter + s.pickups->cornParticleCounter +
                s.pickups->leaveParticlesCounter,
            0);
  s.w.RunFor(0.5);
  EXPECT_EQ(crop->transform().localScale(), Vec3::Zero()) << "it shrinks like a cane";
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST_F(CustomCropTest, WithoutStagesItFinishesOnEveryTouch) {
  crop->objects.clear();
  // With no stages to step through, the counter stays at 0 and every touch is a finish.
  for (int touch = 1; touch <= 3; ++touch) {
    crop->IsTriggered();
    EXPECT_EQ(field->finishedCrops(), touch);
    EXPECT_EQ(crop->counter, 0);
  }
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

// ---- Regrowth hooks and the editor-time set-up

TEST(CropRegrowth, ActivateObjectBringsEveryStageBackAndActivateColliderTheCollider) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 2, 3);
  CropTrigger& crop = CropTriggerOf(*field.growFields[0]._crops[0]);
  s.w.Step();
  for (int i = 0; i < 3; ++i) crop.IsTriggered();
  ASSERT_FALSE(s.ColliderOn(crop));
  // Stages and collider come back through separate calls, so a crop can show its stages again
  // while it is still growing and cannot yet be cut.
  crop.ActivateObject();
  EXPECT_EQ(crop.counter, 0);
  EXPECT_EQ(s.ActiveStages(crop), 3);
  EXPECT_FALSE(s.ColliderOn(crop)) << "the collider waits for the field";
  crop.ActivateCollider();
  EXPECT_TRUE(s.ColliderOn(crop));
}

TEST(CropRegrowth, StartRecordsTheLocalPosition) {
  CropScene s;
  CropTrigger& crop = s.Crop("Cane", CropType::SugarCane, 1, {1, 2, 3});
  // The position is recorded when the crop starts, which happens in this first step and not on
  // creation.
  s.w.Step();
  EXPECT_EQ(crop.recordedStartPosition(), (Vec3{1, 2, 3}));
}

TEST(CropEditorSetup, ValidateTakesTheFirstChildrenAsStagesAndTheOwnCollider) {
  CropScene s;
  CropTrigger& crop = s.Crop("Cane", CropType::SugarCane, 4);
  crop.objects.clear();
  crop.col = nullptr;
  // One fewer than the four children, which shows that the number limits how many are taken,
  // counting from the first.
  crop._assignCounter = 3;

  crop.OnValidate();
  EXPECT_TRUE(crop.objects.empty()) << "nothing happens while validate is clear";

  crop.validate = true;
  // Goes through the scene's editor set-up and not a direct call, so this also covers the scene
  // reaching OnValidate.
  s.w.scene->RunEditorSetup();
  ASSERT_EQ(crop.objects.Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(crop.objects[i].get(), &crop.transform().GetChild(i).gameObject());
  EXPECT_EQ(crop.col.get(), crop.gameObject().GetComponent<Collider>());
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST(CropEditorSetup, TooFewChildrenIsAFaultAndKeepsTheStagesItHad) {
  CropScene s;
  CropTrigger& crop = s.Crop("Cane", CropType::SugarCane, 2);
  // Five stages are asked of a crop with two children. The old list must survive, so a bad number,
  // negative ones included, has to be caught before any stage is replaced.
  crop._assignCounter = 5;
  EXPECT_FALSE(s.w.scene->Guard(&crop, [&] { crop.AssignCrops(); }));
  EXPECT_EQ(crop.objects.Count(), 2);
  crop._assignCounter = -1;
  EXPECT_FALSE(s.w.scene->Guard(&crop, [&] { crop.AssignCrops(); }));
  EXPECT_EQ(crop.objects.Count(), 2);
}

}  // namespace
}  // namespace sc::test
