// The carried stack's layouts and the trolleys that Custom crops reveal.
#include <gtest/gtest.h>

#include "harvest/pickups_scene.h"
#include "platform/motion/copy_pool.h"
#include "platform/view/renderer.h"

namespace sc::test {
namespace {

using Layout = StackMaker::CurrentState;

// Checks how StackMaker lays out its hidden copies of cane and corn, and how finished crops or the
// M key step through its trolleys. A test sets up the stack with PickupScene::Stack and only then
// calls Build; after that the stack's copies double as the ParticleManager's final targets, with
// the pickups aimed at the first slot. The Trolleys fixture adds ObjectTweener objects to such a
// stack for the reveal and scaling tests.
TEST(StackMaker, ACharacterStackIsOneColumn) {
  PickupScene s;
  StackMaker& stack = s.Stack(Layout::character, 4, {3, 1, -2});
  s.Build();
  ASSERT_EQ(stack.spawnedSugarcane.Count(), 4);
  ASSERT_EQ(s.pm->finalTargetsSugarCane.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    GameObject& item = *stack.spawnedSugarcane[i];
    EXPECT_FALSE(item.activeSelf());
    EXPECT_EQ(item.transform().parent(), &*stack.sugarCaneParent);
    EXPECT_EQ(&*s.pm->finalTargetsSugarCane[i], &item.transform());
    // Items rise by 0.5 from the stack's own position: item 0 sits at y 1 and item 3 at 2.5.
    ExpectNear(item.transform().position(), {3, 1 + 0.5f * i, -2});
  }
  for (auto& p : s.pm->_spawnedSugarCaneParticles) {
    EXPECT_EQ(p->target.get(), &*s.pm->finalTargetsSugarCane[0]);
  }
}

TEST(StackMaker, AMachineStackIsRowsOfSixInLayers) {
  PickupScene s;
  StackMaker& stack = s.Stack(Layout::machine, 13, {2, 1, 5});
  s.Build();
  ASSERT_EQ(stack.spawnedSugarcane.Count(), 13);
  for (int i = 0; i < 13; ++i) {
    // Places run back along z and each full row of six lifts the next: item 11 is row 1, place 5,
    // at y 1.12 and z 3.7, while item 12 starts row 2 at y 1.24 and z 5.
    int row = i / 6, place = i % 6;
    ExpectNear(stack.spawnedSugarcane[i]->transform().position(),
               {2, 1 + 0.12f * row, 5 - 0.26f * place});
  }
}

TEST(StackMaker, TheCornStackIsAColumnOfAHundred) {
  PickupScene s;
  // The count of 2 applies to cane only; corn gets its hundred whatever is asked for here. The
  // last one sits at y 2 + 24.75 = 26.75.
  StackMaker& stack = s.Stack(Layout::machine, 2, {0, 2, 0});
  s.Build();
  ASSERT_EQ(stack.spawnedcorn.Count(), 100);
  ASSERT_EQ(s.pm->finalTargetsCorn.Count(), 100);
  ExpectNear(stack.spawnedcorn[99]->transform().position(), {0, 2 + 0.25f * 99, 0});
  EXPECT_EQ(stack.spawnedcorn[5]->transform().parent(), &*stack.cornParent);
  EXPECT_FALSE(stack.spawnedcorn[5]->activeSelf());
}

TEST(StackMaker, AStackStopsAtItsLimitAndSaysSo) {
  PickupScene s;
  // A count this large must be cut down before any copying starts, or the test would run out of
  // memory.
  StackMaker& stack = s.Stack(Layout::character, 2'000'000'000);
  s.Build();
  EXPECT_EQ(stack.spawnedSugarcane.Count(), kMaxPoolCopies);
  EXPECT_EQ(s.pm->finalTargetsSugarCane.Count(), kMaxPoolCopies);
  EXPECT_EQ(stack.spawnedcorn.Count(), 100);
  // A hundred corn copies exist already, so this request overshoots and only the remaining room is
  // filled.
  stack.SpawnCorn(kMaxPoolCopies);
  EXPECT_EQ(stack.spawnedcorn.Count(), kMaxPoolCopies);
  // Faults have to be collected before they can be counted. There is one for each pool that hit
  // its limit, named after the field concerned.
  s.world.Collect();
  ASSERT_EQ(s.world.faults.size(), 2u) << s.world.FaultText();
  EXPECT_EQ(s.world.faults[0].field, "spawnCounter");
  EXPECT_EQ(s.world.faults[1].field, "spawnedcorn");
  // The pickups still aim at the first slot.
  EXPECT_EQ(s.pm->_spawnedSugarCaneParticles[0]->target.get(), &*s.pm->finalTargetsSugarCane[0]);
}

TEST(StackMaker, InBasketModeTheStackLeavesThePickupsAlone) {
  PickupScene s;
  s.Stack(Layout::character, 3);
  // Cleared before Build, so the pickups keep the basket as their target and are not pointed at
  // slot 0.
  s.pm->isStack = false;
  s.Build();
  EXPECT_EQ(s.pm->_spawnedSugarCaneParticles[0]->target.get(), s.basket);
}

// A stack with `count` trolleys of two renderers and a load each.
struct Trolleys {
  // ValueToMod sets how many finished crops earn one step of the reveal, three unless a test asks
  // otherwise.
  explicit Trolleys(int count, int valueToMod = 3) {
    StackMaker& stack = s.Stack(Layout::character, 2);
    stack.ValueToMod = valueToMod;
    for (int i = 0; i < count; ++i) {
      GameObject& o = s.world.Object("Trolley" + std::to_string(i));
      auto& t = s.world.Add<ObjectTweener>(o);
      // Linear easing and round times keep the curve predictable: a wait of 0.25 s, then two legs
      // of 0.5 s, with a peak of 1.5.
      t.scaleVal = 1.5f;
      t.time = 0.5f;
      t.time2 = 0.5f;
      t.delay = 0.25f;
      t.easeType = Ease::Linear;
      for (int k = 0; k < 2; ++k) {
        t.mesh.push_back(Ref<MeshRenderer>(s.world.Add<MeshRenderer>(s.world.Object("Mesh", &o))));
      }
      t.canes = &s.world.Object("Canes", &o);
      stack.trollyes.push_back(Ref<ObjectTweener>(t));
    }
    s.Build();
  }
  // Takes the load's active state as the answer and expects both renderers to agree with it, so a
  // half-revealed trolley fails whichever test asks.
  bool Shown(int i) {
    ObjectTweener& t = *s.stack->trollyes[i];
    bool on = t.canes->activeSelf();
    for (auto& m : t.mesh) EXPECT_EQ(m->enabled(), on);
    return on;
  }
  // Every call opens a new input frame first, so calls in a row count as separate key presses.
  void PressM() {
    s.world.scene->input().BeginFrame();
    s.world.scene->input().Press(Key::M);
    s.world.scene->Frame(kPickupDt);
  }
  PickupScene s;
};

TEST(StackMaker, TrolleysStartInvisible) {
  Trolleys t(2);
  EXPECT_FALSE(t.Shown(0));
  EXPECT_FALSE(t.Shown(1));
}

TEST(StackMaker, EveryThirdFinishedCropStepsTheRevealUntilTheTrolleysRunOut) {
  Trolleys t(2);
  StackMaker& stack = *t.s.stack;
  // Finishes 1 and 2 earn nothing. The third moves the index to 1, and the sixth moves it to 2 and
  // shows trolley 0, so the trolley shown is one behind the index.
  for (int i = 0; i < 2; ++i) stack.ActiveTrolliesNow();
  EXPECT_EQ(stack.trollyIndex, 0);
  stack.ActiveTrolliesNow();  // the first step reveals nothing yet
  EXPECT_EQ(stack.trollyIndex, 1);
  EXPECT_FALSE(t.Shown(0));
  for (int i = 0; i < 3; ++i) stack.ActiveTrolliesNow();
  EXPECT_EQ(stack.trollyIndex, 2);
  EXPECT_TRUE(t.Shown(0));
  EXPECT_FALSE(t.Shown(1));
  // A third earned reveal is more than there are trolleys: nothing more happens.
  for (int i = 0; i < 6; ++i) stack.ActiveTrolliesNow();
  // Finishes 7 to 12 include two more multiples of three, yet the index stays at the trolley
  // count.
  EXPECT_EQ(stack.trollyIndex, 2);
  EXPECT_FALSE(t.Shown(1));
}

TEST(StackMaker, TheMKeyStepsTheRevealWithoutCounting) {
  Trolleys t(2);
  StackMaker& stack = *t.s.stack;
  t.PressM();
  EXPECT_EQ(stack.trollyIndex, 1);
  t.PressM();
  t.PressM();
  // Three presses show both trolleys, whereas counted finishes leave trolley 1 hidden at this same
  // index.
  EXPECT_EQ(stack.trollyIndex, 2);
  EXPECT_TRUE(t.Shown(0));
  EXPECT_TRUE(t.Shown(1));
  t.PressM();  // the index stops at the number of trolleys
  EXPECT_EQ(stack.trollyIndex, 2);
  // Nothing was counted: three finished crops still earn exactly one step.
  stack.trollyIndex = 0;
  for (int i = 0; i < 3; ++i) stack.ActiveTrolliesNow();
  EXPECT_EQ(stack.trollyIndex, 1);
}

TEST(StackMaker, TheMKeyActsOnlyOnTheFrameItGoesDown) {
  // Three trolleys leave the index room to reach 3, so the upper limit cannot hide a step wrongly
  // taken on a held frame.
  Trolleys t(3);
  Input& input = t.s.world.scene->input();
  for (int frame = 0; frame < 3; ++frame) {
    input.BeginFrame();
    if (frame == 0) {
      input.Press(Key::M);
    } else {
      input.Hold(Key::M);
    }
    t.s.world.scene->Frame(kPickupDt);
  }
  EXPECT_EQ(t.s.stack->trollyIndex, 1);
}

TEST(ObjectTweener, ARevealShowsAtOnceSwellsAfterItsDelayAndSettles) {
  Trolleys t(1);
  ObjectTweener& trolley = *t.s.stack->trollyes[0];
  trolley.ScaleUpDown();
  EXPECT_TRUE(t.Shown(0));
  Transform& body = trolley.transform();
  t.s.Run(0.2);
  EXPECT_NEAR(body.localScale().x, 1, 1e-4);  // still waiting out its delay
  // The swell ends at the size it started from, so the largest scale has to be sampled after every
  // step; the final value alone would not show it.
  float peak = 1;
  for (int i = 0; i < 96; ++i) {
    t.s.world.Step(1, kPickupDt);
    peak = std::max(peak, body.localScale().x);
  }
  EXPECT_NEAR(peak, 1.5f, 1e-3);
  ExpectNear(body.localScale(), Vec3::One());
  EXPECT_TRUE(t.s.world.faults.empty()) << t.s.world.FaultText();
}

TEST(ObjectTweener, ThePulseGoesOnAndOn) {
  Trolleys t(1);
  ObjectTweener& trolley = *t.s.stack->trollyes[0];
  // Shorter legs fit more swells into the run. The peak checked below is 1.1, not the fixture's
  // scaleVal of 1.5, which this pulse does not use.
  trolley.time = 0.25f;
  trolley.time2 = 0.25f;
  trolley.ScaleUpDownNew();
  // Count the swells that reach 1.1 and come back down to one.
  int peaks = 0;
  // Set near the top and cleared only near size one, so a swell that stays above 1.099 for several
  // frames is counted once.
  bool counted = false;
  for (int i = 0; i < 64 * 3; ++i) {
    t.s.world.Step(1, kPickupDt);
    float x = trolley.transform().localScale().x;
    EXPECT_LE(x, 1.1f + 1e-4f);
    if (!counted && x > 1.099f) {
      ++peaks;
      counted = true;
    }
    if (x < 1.001f) counted = false;
  }
  EXPECT_GE(peaks, 5);
}

}  // namespace
}  // namespace sc::test
