// Delivery zones: entry and exit lists, fills gated by the count and the harvest counters,
// the empty-again step, targets, and the hand-over to the camera and the unloader.
#include <gtest/gtest.h>

#include "delivery/zone_rig.h"

namespace sc::test {
namespace {

// Drives one delivery zone through entry, exit and direct calls, then reads the image's fill, the
// trigger collider, the count and the event probes. The fixture inherits the rig, so its tests
// start from a newly built world; the basket cases build a rig per table row instead. Time moves
// only when a test steps the world, so checks placed right after a call see the state before any
// tween has advanced.
class Zone : public ::testing::Test, protected ZoneRig {
 protected:
  // One frame runs between building the rig and the test body. A test that makes its own ZoneRig
  // has to do this step itself, as the basket cases do.
  void SetUp() override { world.Step(1, kDt); }
};

TEST_F(Zone, AFillRunsLinearlyThenEmptiesWithTheColliderOff) {
  Enter();
  world.RunFor(0.5, kDt);
  EXPECT_NEAR(image->fillAmount, 0.5f, 1e-4f);
  world.RunFor(0.5, kDt);
  EXPECT_EQ(complete->hits, 1);  // at once, not after the return to empty
  EXPECT_FALSE(trigger->enabled());
  EXPECT_NEAR(image->fillAmount, 1.0f, 1e-4f);
  // The return is made inside the tween update, so it runs from the next frame on.
  world.Step(6, kDt);
  // The return lasts 0.2 s. Twelve frames must fall short of it and the thirteenth must reach it,
  // so these step counts hold only while kDt lies between 0.2/13 and 0.2/12.
  EXPECT_NEAR(image->fillAmount, 1 - 6 * kDt / 0.2, 1e-4f);
  world.Step(6, kDt);
  EXPECT_FALSE(trigger->enabled());
  world.Step(1, kDt);
  EXPECT_NEAR(image->fillAmount, 0.0f, 1e-4f);
  EXPECT_TRUE(trigger->enabled());
  EXPECT_EQ(complete->hits, 1);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST_F(Zone, WithNoFillsAllowedTheFirstEntryRaisesAllFull) {
  // A limit of zero is already met by a count of zero, so the entry goes straight to the full
  // event and starts no tween.
  zone->maxCounter = 0;
  Enter();
  world.RunFor(2, kDt);
  EXPECT_EQ(full->hits, 1);
  EXPECT_EQ(complete->hits, 0);
  EXPECT_EQ(image->fillAmount, 0.0f);
  EXPECT_EQ(world.scene->tweens().activeCount(), 0u);
}

TEST_F(Zone, TheCountIsTakenWhenAFillStartsAndStopsAtMaxCounter) {
  for (int i = 0; i < 3; ++i) {
    Enter();
    // One second of filling plus 0.2 s of emptying fits in 1.25 s, so the collider is on again
    // before the next entry.
    world.RunFor(1.25, kDt);
  }
  EXPECT_EQ(complete->hits, 3);
  // The third fill uses up the limit but does not raise the full event itself; that takes a fourth
  // entry, which is refused.
  EXPECT_EQ(full->hits, 0);
  Enter();
  world.RunFor(1.25, kDt);
  EXPECT_EQ(complete->hits, 3);
  EXPECT_EQ(full->hits, 1);

  zone->ResetCounter();
  Enter();
  world.RunFor(1.25, kDt);
  EXPECT_EQ(complete->hits, 4);
}

// Basket zones wait for the harvest counter of their crop; plain zones never look at it.
TEST(ZoneBasketGate, FillsOnlyOnceTheCropCounterIsReached) {
  struct Case {
    const char* name;
    bool isBasket;
    CropType crop;
    int sugarCane, corn;
    bool fills;
  };
  // The threshold is 10 in each row. Where one crop is a single unit short, the other stands at
  // 50, so a zone reading the wrong counter would fill and fail the row.
  const Case cases[] = {
      {"corn one short", true, CropType::Corn, 50, 9, false},
      {"corn reached", true, CropType::Corn, 0, 10, true},
      {"corn above", true, CropType::Corn, 0, 11, true},
      {"sugarcane one short", true, CropType::SugarCane, 9, 50, false},
      {"sugarcane reached", true, CropType::SugarCane, 10, 0, true},
      {"a crop with no counter", true, CropType::Custom, 50, 50, false},
      {"no crop", true, CropType::None, 50, 50, false},
      {"plain zone, empty counters", false, CropType::Corn, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneRig rig;
    rig.world.Step(1, kDt);
    rig.zone->isBasket = c.isBasket;
    rig.zone->cropType = c.crop;
    rig.zone->cropCounter = 10;
    rig.zone->maxCounter = c.fills ? 1 : 0;  // a gated zone must not reach the limit check
    rig.counters->sugarCaneTextCounter = c.sugarCane;
    rig.counters->cornTextCounter = c.corn;
    rig.Enter();
    EXPECT_EQ(rig.Counter(), c.fills ? 1 : 0);
    rig.world.RunFor(1.1, kDt);
    EXPECT_EQ(rig.complete->hits, c.fills ? 1 : 0);
    // For a gated row this is the proof that the gate came first: with maxCounter at 0, an entry
    // that got as far as the limit check would have raised the full event.
    EXPECT_EQ(rig.full->hits, 0);
    EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
  }
}

// FillBack empties the image and stops what moves the image's object, but the fill already
// under way targets the image and still completes.
TEST_F(Zone, LeavingHalfWayEmptiesTheImageYetTheFillStillCompletes) {
  Transform& imageObject = image->transform();
  // This move would last 10 s, so it is still running when the exit comes and a standstill
  // afterwards can only mean it was stopped.
  world.scene->tweens().Move(imageObject, {0, 100, 0}, 10);
  Enter();
  world.RunFor(0.5, kDt);
  Exit();
  Vec3 stoppedAt = imageObject.position();
  world.RunFor(0.25, kDt);
  EXPECT_EQ(imageObject.position(), stoppedAt);
  // The fill alone would show 0.75 by now, 0.75 s after entry.
  EXPECT_LT(image->fillAmount, 0.5f);  // the return is written after the fill each frame
  EXPECT_EQ(complete->hits, 0);
  world.RunFor(0.25, kDt);
  EXPECT_EQ(complete->hits, 1);
  // Leaving does not give the count back, since it was taken on entry.
  EXPECT_EQ(Counter(), 1);
  EXPECT_FALSE(trigger->enabled());
  world.RunFor(1, kDt);
  EXPECT_TRUE(trigger->enabled());
  EXPECT_NEAR(image->fillAmount, 0.0f, 1e-4f);
}

TEST_F(Zone, OnlyThePlayerTagCounts) {
  GameObject& cow = world.Object("Cow");
  auto& cowBody = world.Add<SphereCollider>(cow);
  Guarded([&] { zone->OnTriggerEnter(cowBody); });
  Guarded([&] { zone->OnTriggerExit(cowBody); });
  world.RunFor(1.5, kDt);
  EXPECT_EQ(Counter(), 0);
  EXPECT_EQ(complete->hits + full->hits, 0);
  EXPECT_EQ(image->fillAmount, 0.0f);
}

TEST_F(Zone, ActivateTargetWrapsAndResetKeepsTheIndex) {
  GameObject& first = world.Object("Target0");
  GameObject& second = world.Object("Target1");
  first.SetActive(false);
  second.SetActive(false);
  zone->targets = {Ref<Transform>(first.transform()), Ref<Transform>(second.transform())};
  zone->ActivateTarget();
  EXPECT_TRUE(first.activeSelf());
  EXPECT_FALSE(second.activeSelf());
  zone->ActivateTarget();
  // Starting at index 0, the three calls show target 0, target 1 and target 0 again, leaving the
  // index at 1. Earlier targets stay shown.
  zone->ActivateTarget();
  EXPECT_TRUE(first.activeSelf() && second.activeSelf());
  EXPECT_EQ(zone->targetIndex, 1);

  // The entry raises the count, so the reset has something to clear.
  Enter();
  zone->ResetCounter();
  EXPECT_EQ(Counter(), 0);
  EXPECT_FALSE(first.activeSelf() || second.activeSelf());
  EXPECT_EQ(zone->targetIndex, 1);
  // The kept index of 1 picks the second target, then wraps to 0.
  zone->ActivateTarget();
  EXPECT_TRUE(second.activeSelf());
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(zone->targetIndex, 0);
}

TEST_F(Zone, ActivateTargetWithNoTargetsIsReported) {
  zone->targetIndex = 0;
  Guarded([&] { zone->ActivateTarget(); });
  EXPECT_EQ(world.faults.size(), 1u);
  // The fault comes before the index moves, so a failed call leaves it unchanged.
  EXPECT_EQ(zone->targetIndex, 0);
}

// ChangeEvent makes the manager raise this zone's own list when the camera arrives; a later
// zone takes it over.
TEST_F(Zone, ChangeEventHandsTheZonesFinalListToTheCamera) {
  GameObject& camera = world.Object("Camera");
  GameObject& view = world.Object("View");
  view.transform().SetPosition({5, 5, 5});
  manager->_camera = Ref<Transform>(camera.transform());
  manager->_cameraTransforms = {Ref<Transform>(view.transform())};
  manager->backBtn = Ref<GameObject>(world.Object("Back"));
  manager->JoyStickObj = Ref<GameObject>(world.Object("Joystick"));

  zone->ChangeEvent();
  EXPECT_TRUE(manager->eventOnCamTransform.SharesWith(zone->OnFianlization));
  manager->MoveCamera(0);
  world.RunFor(0.5, kDt);
  EXPECT_EQ(finalised->hits, 1);

  SimpleTriggerHandler& other = world.Add<SimpleTriggerHandler>(world.Object("Zone2"));
  EventProbe& otherFinal = world.AddTo<EventProbe>("OtherFinal");
  other.OnFianlization = CallOn(*world.scene, "OtherFinal", "EventProbe", "Hit");
  other.ChangeEvent();
  manager->MoveCamera(0);
  world.RunFor(0.5, kDt);
  // Still one hit: the second zone's list replaced the first in the manager instead of joining it.
  EXPECT_EQ(finalised->hits, 1);
  EXPECT_EQ(otherFinal.hits, 1);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST_F(Zone, MoveToTargetSendsACarriedCropOfTheZonesKindToItsTarget) {
  auto& unloader = world.Add<TriggerAbleObjects>(character->gameObject());
  GameObject& stack = world.Object("CornStack", &character->gameObject());
  GameObject& model = world.Object("Corn", &stack);
  model.SetActive(false);
  unloader.cornObjects = {Ref<Transform>(model.transform())};
  unloader.cornParent = Ref<Transform>(stack.transform());
  // The unloader records its models' local places when it starts, so this frame must pass before
  // anything is sent.
  world.Step(1, kDt);
  GameObject& input = world.Object("Input");
  input.transform().SetPosition({3, 0, 0});
  zone->target = Ref<Transform>(input.transform());
  zone->cropType = CropType::Corn;
  zone->timeToMove = 0.5f;
  zone->MoveToTarget();
  EXPECT_TRUE(model.activeSelf());
  // With timeToMove at 0.5, the rise takes half of that, 0.25 s, and the flight the full 0.5 s.
  // Arrival is therefore due at 0.75 s, and at 0.5 s the model is still in the air.
  world.RunFor(0.5, kDt);
  EXPECT_EQ(arrived->hits, 0);
  world.RunFor(0.25, kDt);
  EXPECT_EQ(arrived->hits, 1);
  EXPECT_FALSE(model.activeSelf());
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST_F(Zone, MoveToTargetWithoutAnUnloaderOnTheCharacterIsReported) {
  Guarded([&] { zone->MoveToTarget(); });
  // An assert, because the next line indexes the first fault and must not run on an empty list.
  ASSERT_EQ(world.faults.size(), 1u);
  EXPECT_EQ(world.faults[0].message, "the character has no TriggerAbleObjects");
}

}  // namespace
}  // namespace sc::test
