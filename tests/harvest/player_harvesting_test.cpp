// The character's cutting: the attack flag in and out of its trigger, the tool shown and
// hidden, isMachines, the swing's collider and trail, and the tool's cuts and emitter.
#include <gtest/gtest.h>

#include "harvest/player_tree_detector.h"
#include "platform/particles.h"
#include "support/crop_scene.h"

namespace sc::test {
namespace {

// Most tests here call the trigger and animation handlers directly, so no real contact is needed
// and each effect can be tied to one call.
class PlayerHarvesting : public ::testing::Test {
 protected:
  PlayerHarvesting() {
    field = &s.Field("Field", CropType::SugarCane, 2, 3);
    // Two crops of the same field, for the tests where contacts overlap.
    crop = &CropTriggerOf(*field->growFields[0]._crops[0]);
    other = &CropTriggerOf(*field->growFields[0]._crops[1]);
    // A collider that belongs to no crop, used to show what the handlers ignore.
    wall = &s.w.Add<BoxCollider>(s.w.Object("Fence"));
    // Wakes the components; the tests rely on the state this first step leaves, such as the hidden
    // tool.
    s.w.Step();
  }
  Collider& ColliderOf(CropTrigger& c) { return *c.gameObject().GetComponent<Collider>(); }
  // Reads the tool's own active flag, which a hidden parent would not change.
  bool ToolShown() const { return s.tool->activeSelf(); }

  CropScene s;
  FieldGrowManager* field = nullptr;
  CropTrigger* crop = nullptr;
  CropTrigger* other = nullptr;
  BoxCollider* wall = nullptr;
};

TEST_F(PlayerHarvesting, TheToolStartsHidden) {
  EXPECT_FALSE(ToolShown());
}

TEST_F(PlayerHarvesting, ACropInsideTheCharactersTriggerHoldsAttackAndItsLeavingClearsIt) {
  struct Case {
    const char* name;
    bool crop;
    bool machines;
    bool attackAfterStay;
    bool attackAfterExit;
    bool toolAfterExit;
  };
  // An exit that is ignored leaves both values true, since they are set just before it. So only
  // the first row, a crop away from the machines, may end with false.
  const Case cases[] = {
      {"crop", true, false, true, false, false},
      {"not a crop", false, false, false, true, true},
      {"crop at the machines", true, true, false, true, true},
  };
  for (const Case& c : cases) {
    // Clears what the previous row left behind, so that a true after the stay comes from this
    // row's contact.
    s.anim->SetBool("Attack", false);
    s.player->isMachines = c.machines;
    // The cast gives both branches the same type, so the result refers to the collider itself.
    Collider& contact = c.crop ? ColliderOf(*crop) : static_cast<Collider&>(*wall);
    s.player->OnTriggerStay(contact);
    EXPECT_EQ(s.Attack(), c.attackAfterStay) << c.name;

    // Raised by hand, also where the stay did not do it, so the exit has something to clear or to
    // leave alone.
    s.anim->SetBool("Attack", true);
    s.player->EnableCollider();
    s.player->OnTriggerExit(contact);
    EXPECT_EQ(s.Attack(), c.attackAfterExit) << c.name;
    EXPECT_EQ(ToolShown(), c.toolAfterExit) << c.name;
  }
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST_F(PlayerHarvesting, OneCropLeavingHidesTheToolWhileAnotherIsStillInside) {
  s.player->OnTriggerStay(ColliderOf(*crop));
  s.player->OnTriggerStay(ColliderOf(*other));
  s.player->EnableCollider();
  // Contacts are not counted: any crop that leaves ends the attack. It recovers because
  // OnTriggerStay repeats for the crop that is still inside.
  s.player->OnTriggerExit(ColliderOf(*crop));
  EXPECT_FALSE(s.Attack());
  EXPECT_FALSE(ToolShown());
  s.player->OnTriggerStay(ColliderOf(*other));
  EXPECT_TRUE(s.Attack()) << "the next physics step sets it again";
}

TEST_F(PlayerHarvesting, ASwingShowsTheToolAndSwitchesTheCuttingColliderAndTrail) {
  // Both are switched off first, otherwise the checks after EnableCollider() would pass without it
  // doing anything.
  s.cutting->SetEnabled(false);
  s.trail->SetEnabled(false);
  s.player->EnableCollider();
  EXPECT_TRUE(s.cutting->enabled());
  EXPECT_TRUE(s.trail->enabled());
  EXPECT_TRUE(ToolShown());
  s.player->DisableCollider();
  EXPECT_FALSE(s.cutting->enabled());
  EXPECT_FALSE(s.trail->enabled());
  EXPECT_TRUE(ToolShown()) << "the tool stays in hand between swings";
}

TEST_F(PlayerHarvesting, DisableAnimationNowStopsTheSwingThroughTheGameManager) {
  s.anim->SetBool("Attack", true);
  s.player->EnableCollider();
  s.player->DisableAnimationNow();
  EXPECT_FALSE(s.Attack());
  EXPECT_FALSE(s.trail->enabled());
  EXPECT_FALSE(ToolShown());
  EXPECT_TRUE(s.cutting->enabled()) << "only the trail goes off";

  s.anim->SetBool("Attack", true);
  s.player->EnableCollider();
  // The character's own animator is still there; it is the manager's reference that the stop goes
  // through. Without it the trail and the tool are left alone too, not just the flag.
  s.manager->_anim = nullptr;
  s.player->DisableAnimationNow();
  EXPECT_TRUE(s.Attack()) << "without the manager's animator nothing happens";
  EXPECT_TRUE(s.trail->enabled());
  EXPECT_TRUE(ToolShown());
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST_F(PlayerHarvesting, TheCuttingClipCallsTheSwingByName) {
  AnimationState idle;
  idle.name = "Idle";
  AnimationState cut;
  cut.name = "Cut";
  cut.length = 0.5f;
  // The events name the methods to call. They sit at 0.1 s and 0.4 s of a 0.5 s clip, so the
  // collider is on for the 0.3 s in between.
  cut.events = {{0.1f, "EnableCollider", std::nullopt}, {0.4f, "DisableCollider", std::nullopt}};
  s.anim->states = {idle, cut};
  // Attack alone moves the animator between the two states, so setting the flag is all the
  // character does to start a swing.
  s.anim->transitions = {{"Idle", "Cut", {{"Attack", true}}, -1},
                         {"Cut", "Idle", {{"Attack", false}}, -1}};
  s.anim->Play("Idle");
  s.cutting->SetEnabled(false);

  s.player->OnTriggerStay(ColliderOf(*crop));
  // Gives the animator time to see the flag and change state before the clip is timed.
  s.w.Step(2);
  ASSERT_EQ(s.anim->state(), "Cut");
  // Past the event at 0.1 s but well short of the one at 0.4 s.
  s.w.RunFor(0.15);
  EXPECT_TRUE(s.cutting->enabled());
  EXPECT_TRUE(ToolShown());
  // About 0.45 s into the clip: the second event has fired and the clip has not yet come to its
  // end.
  s.w.RunFor(0.3);
  EXPECT_FALSE(s.cutting->enabled());
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

// ---- The tool

TEST_F(PlayerHarvesting, TheToolCutsEveryCropItEntersAndSparksInsideAnyTrigger) {
  auto& emitter = s.w.Add<ParticleEmitter>(s.w.Object("Sparks"));
  // With this off, a playing emitter can only have been started by the tool.
  emitter.playOnAwake = false;
  s.axe->particleObject = &emitter;
  s.player->EnableCollider();  // the tool only works while it is shown
  s.w.Step();
  ASSERT_FALSE(emitter.isPlaying());

  s.axe->OnTriggerEnter(ColliderOf(*crop));
  EXPECT_EQ(crop->counter, 1);
  EXPECT_TRUE(s.axe->inTrigger());
  // The handler records the contact, and the emitter is checked only after a step has passed.
  s.w.Step();
  EXPECT_TRUE(emitter.isPlaying());
  s.w.Step();
  EXPECT_TRUE(emitter.isPlaying()) << "still inside";

  s.axe->OnTriggerExit(ColliderOf(*crop));
  s.w.Step();
  EXPECT_FALSE(emitter.isPlaying());

  s.axe->OnTriggerEnter(*wall);
  s.w.Step();
  EXPECT_TRUE(emitter.isPlaying()) << "any trigger sparks";
  EXPECT_EQ(crop->counter, 1);
  EXPECT_EQ(other->counter, 0) << "a fence is not cut";

  // Two contacts overlap: the first to leave clears the flag.
  s.axe->OnTriggerEnter(ColliderOf(*other));
  s.axe->OnTriggerExit(*wall);
  // One flag serves all contacts, so it is cleared although the second crop has not left.
  EXPECT_FALSE(s.axe->inTrigger());
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST_F(PlayerHarvesting, AtTheMachinesTheCharacterNeverStartsToCutButASwingingToolStillCuts) {
  // This stops the character's own handler from raising Attack; the tool's handler cuts regardless
  // of it.
  s.player->isMachines = true;
  s.player->OnTriggerStay(ColliderOf(*crop));
  EXPECT_FALSE(s.Attack());
  s.axe->OnTriggerEnter(ColliderOf(*crop));
  EXPECT_EQ(crop->counter, 1);
}

// particleObject stays unset here, and entering, staying and leaving must all pass without a
// fault.
TEST_F(PlayerHarvesting, AToolWithoutAnEmitterStillCuts) {
  s.axe->OnTriggerEnter(ColliderOf(*crop));
  s.w.Step(2);
  s.axe->OnTriggerExit(ColliderOf(*crop));
  s.w.Step(2);
  EXPECT_EQ(crop->counter, 1);
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

// The same through the physics world: the character's trigger and the tool's cutting collider
// hear real contacts, the way the farm's character does.
TEST(PlayerHarvestingContacts, WalkingIntoACropAndOutAgain) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 1, 3);
  CropTrigger& crop = CropTriggerOf(*field.growFields[0]._crops[0]);
  GameObject& character = s.player->gameObject();
  // One kinematic body, so the character's own trigger and its tool never touch each other.
  s.w.Add<RigidBody>(character).isKinematic = true;
  s.w.Add<SphereCollider>(character).isTrigger = true;
  s.player->col->SetEnabled(false);  // only the cutting collider cuts here
  // Holds the cutting collider in front of the body, so it reaches into the crop once the
  // character stands at z = -0.9.
  s.cutting->transform().SetLocalPosition({0, 0, 0.8f});
  auto& sparks = s.w.Add<ParticleEmitter>(s.cutting->gameObject());  // on the tool, as in the farm
  sparks.playOnAwake = false;
  s.axe->particleObject = &sparks;
  s.w.RunFor(0.1);
  ASSERT_FALSE(s.tool->activeSelf());

  character.transform().SetPosition({0, 0, -0.9f});  // its trigger now reaches the crop
  s.w.RunFor(0.1);
  EXPECT_TRUE(s.Attack());
  EXPECT_EQ(crop.counter, 0) << "the hidden tool cuts nothing";

  // Showing the tool while it already overlaps the crop counts as entering it, and staying there
  // adds no further cuts.
  s.player->EnableCollider();  // the swing starts: the tool, inside the crop, cuts once
  s.w.RunFor(0.1);
  EXPECT_EQ(crop.counter, 1);
  EXPECT_TRUE(sparks.isPlaying());

  // Far enough for the character's trigger to leave the crop, which clears Attack and hides the
  // tool together with the emitter on it.
  character.transform().SetPosition({0, 0, -3});
  s.w.RunFor(0.1);
  EXPECT_FALSE(s.Attack());
  EXPECT_FALSE(s.tool->activeSelf());
  EXPECT_FALSE(sparks.isPlaying());

  // Hidden mid-contact, the tool heard no leave; shown again in the open it is inside nothing.
  s.player->EnableCollider();
  s.w.RunFor(0.1);
  EXPECT_FALSE(s.axe->inTrigger());
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_EQ(crop.counter, 1);
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

TEST_F(PlayerHarvesting, AToolColliderWithoutAHolderIsAReportedFault) {
  auto& loose = s.w.Add<PlayerLumberCraftSystem>(s.w.Object("Loose"));
  // The collider's object is created at the top level, with no parent to act as the tool that is
  // shown and hidden.
  loose.col = s.w.Add<BoxCollider>(s.w.Object("Axe"));
  s.w.Step();
  // Exactly one fault, so the fully equipped character from the fixture adds none of its own.
  ASSERT_EQ(s.w.faults.size(), 1u);
  EXPECT_EQ(s.w.faults[0].component, "PlayerLumberCraftSystem");
}

}  // namespace
}  // namespace sc::test
