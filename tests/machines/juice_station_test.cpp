// The juice station: glasses filled one after another and set down in order, each cane rising
// in turn, the lid and straw on every glass, the moving parts only while juice flows, the
// reset that makes a new run start from glass 0, and the limits a scene can break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/auto_move_and_rotate.h"
#include "effects/pingpong_dissolve.h"
#include "game_flow/game_manager.h"
#include "harvest/particle_manager.h"
#include "machines/glass_with_juice.h"
#include "machines/juice_rig.h"
#include "machines/sugar_cane_machine.h"
#include "platform/motion/animation.h"
#include "platform/motion/tween.h"
#include "platform/view/particles.h"
#include "platform/view/renderer.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = kJuiceDt;

constexpr double kPerGlass = 0.5 + 0.5 + 1 + 1 + 0.5;  // in, rise, fill, wait, out

TEST(SugarCaneMachine, StartMakesOneInactiveCaneAndGlassPerSetDownPlace) {
  JuiceRig rig(3);
  rig.Begin();
  ASSERT_EQ(rig.station->spawnedSugarCanes.Count(), 3);
  ASSERT_EQ(rig.station->glassWithJuices.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(rig.Cane(i).gameObject().activeSelf());
    EXPECT_FALSE(rig.Glass(i).gameObject().activeSelf());
    EXPECT_EQ(&rig.Glass(i).transform().parent()->gameObject(), &rig.station->gameObject());
    ExpectNear(rig.Glass(i).transform().position(), {-3, 0, -1});
    ExpectNear(rig.Cane(i).transform().position(), {0, 0, 0});
  }
  EXPECT_EQ(rig.station->spawnedGlassCounter, 0);
  EXPECT_EQ(rig.station->spawnedSugarCaneCounter, 0);
}

// A whole run: glasses 0..N-1 fill in order to scaleVals[0] and stand at their own places with
// lid and straw; canes 0..N-1 rise in turn and the last stays in the press.
TEST(SugarCaneMachine, RunFillsEveryGlassInOrderAndSetsItDownAtItsPlace) {
  for (int n : {1, 3}) {
    SCOPED_TRACE("glasses: " + std::to_string(n));
    JuiceRig rig(n);
    rig.Begin();
    rig.StartRun();
    rig.Run(n * kPerGlass + 2);
    EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
    std::vector<int> inOrder;
    for (int i = 0; i < n; ++i) inOrder.push_back(i);
    EXPECT_EQ(rig.fillOrder, inOrder);
    EXPECT_EQ(rig.canesPressed, inOrder);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE("glass " + std::to_string(i));
      GlassWithJuice& g = rig.Glass(i);
      EXPECT_TRUE(g.gameObject().activeSelf());
      ExpectNear(g.transform().position(), {1.0f + static_cast<float>(i), 0, -1});
      EXPECT_FLOAT_EQ(rig.Level(i), 0.8f);
      EXPECT_TRUE(g.cap->gameObject().activeSelf());
      EXPECT_TRUE(g.straw->gameObject().activeSelf());
      EXPECT_FALSE(rig.station->sugarCanes[i]->activeSelf());
      EXPECT_EQ(rig.Cane(i).gameObject().activeSelf(), i == n - 1);
    }
    EXPECT_NEAR(rig.Cane(n - 1).transform().position().y, 2, 1e-4);
    EXPECT_EQ(rig.station->spawnedGlassCounter, n - 1);
    EXPECT_EQ(rig.station->spawnedSugarCaneCounter, n - 1);
    EXPECT_TRUE(rig.partsWereOn);
    EXPECT_TRUE(rig.PartsOff());
    // Finished: nothing more happens however long the station waits.
    rig.Run(5);
    EXPECT_EQ(rig.fillOrder, inOrder);
    EXPECT_EQ(rig.world.scene->tweens().activeCount(), 0u);
  }
}

TEST(SugarCaneMachine, PartsRunOnlyWhileAGlassFills) {
  JuiceRig rig(2);
  rig.Begin();
  rig.StartRun();
  rig.Run(0.6);  // the glass is in, the cane is rising
  EXPECT_TRUE(rig.PartsOff());
  EXPECT_TRUE(rig.canesPressed.empty());
  rig.Run(0.5);
  ASSERT_EQ(rig.canesPressed.size(), 1u);
  EXPECT_EQ(rig.Cane(0).gameObject().GetComponent<AnimationController>()->state(), "Jerk");
  EXPECT_TRUE(rig.PartsOn());
  EXPECT_GT(rig.Level(0), 0.05f);
  EXPECT_LT(rig.Level(0), 0.7f);
  rig.Run(1);
  EXPECT_TRUE(rig.PartsOff());  // glass 0 full, on its way out
}

// With _validate set, every edit recomputes the heights: steps of _increaseVal.
TEST(SugarCaneMachine, SetTimeArrayGivesFourStepsAndGlassesFillToTheFirst) {
  JuiceRig rig(2);
  rig.station->scaleVals = {9};
  rig.station->_increaseVal = 0.25f;
  rig.station->OnValidate();
  EXPECT_EQ(rig.station->scaleVals, (List<float>{9}));  // not validating: untouched
  rig.station->_validate = true;
  rig.station->OnValidate();
  EXPECT_EQ(rig.station->scaleVals, (List<float>{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_FLOAT_EQ(rig.station->_val, 1);
  rig.Begin();
  rig.StartRun();
  rig.Run(2 * kPerGlass + 2);
  EXPECT_FLOAT_EQ(rig.Level(0), 0.25f);
  EXPECT_FLOAT_EQ(rig.Level(1), 0.25f);
}

TEST(SugarCaneMachine, ScaleUpJuiceJerksTheCaneAndStartsThePartsWhileBelowTheHeights) {
  struct Case {
    int counter;
    bool partsOn;
  };
  for (Case c : {Case{4, false}, Case{3, true}, Case{0, true}}) {
    SCOPED_TRACE("counter " + std::to_string(c.counter));
    JuiceRig rig(1);
    rig.Begin();
    rig.station->ActivateSugarCane();
    rig.world.Step(1, kDt);
    rig.station->ScaleUpJuice(c.counter);
    EXPECT_EQ(rig.Cane(0).gameObject().GetComponent<AnimationController>()->state(), "Jerk");
    EXPECT_EQ(rig.PartsOn(), c.partsOn);
    EXPECT_TRUE(c.partsOn || rig.PartsOff());
  }
}

// The current cane goes away and comes back at the spawn point, the same one, rising again.
TEST(SugarCaneMachine, DisableParticlesStopsThePartsAndRaisesTheSameCaneAgain) {
  JuiceRig rig(2);
  rig.Begin();
  rig.station->ActivateSugarCane();
  rig.station->EnableDisableThings(true);
  rig.world.RunFor(0.3, kDt);
  EXPECT_GT(rig.Cane(0).transform().position().y, 0.5f);
  rig.station->DisableParticles();
  EXPECT_TRUE(rig.PartsOff());
  EXPECT_EQ(rig.station->_currentSugarCane.get(), &rig.Cane(0));
  EXPECT_TRUE(rig.Cane(0).gameObject().activeSelf());
  EXPECT_NEAR(rig.Cane(0).transform().position().y, 0, 1e-5);
  rig.world.RunFor(0.6, kDt);
  EXPECT_NEAR(rig.Cane(0).transform().position().y, 2, 1e-4);
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

TEST(GlassWithJuice, AGlassSwitchedOffWhileFullEmptiesAtOnce) {
  JuiceRig rig(1);
  rig.Begin();
  rig.StartRun();
  rig.Run(kPerGlass);
  ASSERT_FLOAT_EQ(rig.Level(0), 0.8f);
  rig.Glass(0).gameObject().SetActive(false);
  rig.world.Step(1, kDt);
  EXPECT_EQ(rig.Level(0), 0);
}

// After a reset every glass is hidden at its start place with its extras off and its juice
// gone, every cane is back and hidden, and the next run begins again at glass 0 and cane 0.
TEST(SugarCaneMachine, ResetPutsEverythingBackAndTheNextRunStartsFromTheFirstGlass) {
  JuiceRig rig(3);
  rig.Begin();
  rig.StartRun();
  rig.Run(3 * kPerGlass + 2);
  ASSERT_EQ(rig.fillOrder.size(), 3u);
  rig.station->ResetSugarCaneMachine();
  rig.world.Step(1, kDt);
  EXPECT_EQ(rig.station->spawnedGlassCounter, 0);
  EXPECT_EQ(rig.station->spawnedSugarCaneCounter, 0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("glass " + std::to_string(i));
    GlassWithJuice& g = rig.Glass(i);
    EXPECT_FALSE(g.gameObject().activeSelf());
    ExpectNear(g.transform().position(), {-3, 0, -1});
    EXPECT_EQ(rig.Level(i), 0);
    EXPECT_FALSE(g.cap->gameObject().activeSelf());
    EXPECT_FALSE(g.straw->gameObject().activeSelf());
    EXPECT_FALSE(rig.Cane(i).gameObject().activeSelf());
    EXPECT_FALSE(rig.station->sugarCanes[i]->activeSelf());  // the waiting canes stay hidden
  }
  rig.fillOrder.clear();
  rig.canesPressed.clear();
  rig.StartRun();
  rig.Run(3 * kPerGlass + 2);
  EXPECT_EQ(rig.fillOrder, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(rig.canesPressed, (std::vector<int>{0, 1, 2}));
  ExpectNear(rig.Glass(2).transform().position(), {3, 0, -1});
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// A glass that never started has no start place yet: a reset leaves it where it was made.
TEST(SugarCaneMachine, ResetBeforeAnyRunLeavesTheGlassesWhereTheyWereMade) {
  JuiceRig rig(2);
  rig.Begin();
  rig.station->ResetSugarCaneMachine();
  rig.world.Step(1, kDt);
  for (int i = 0; i < 2; ++i) ExpectNear(rig.Glass(i).transform().position(), {-3, 0, -1});
  rig.StartRun();
  rig.Run(0.25);
  float x = rig.Glass(0).transform().position().x;
  EXPECT_GT(x, -3);  // sliding in from the spawn point
  EXPECT_LT(x, 0);
}

// A reset in the middle of a fill stops the run: nothing moves or fills afterwards and the
// moving parts are off, so the station waits for its next start.
TEST(SugarCaneMachine, ResetMidRunStopsTheRunUnderWay) {
  JuiceRig rig(3);
  rig.Begin();
  rig.StartRun();
  for (int f = 0; f < 1000 && !(rig.station->spawnedGlassCounter == 1 && rig.PartsOn()); ++f) {
    rig.Run(kDt);
  }
  rig.Run(0.3);  // glass 1 is filling
  ASSERT_EQ(rig.station->spawnedGlassCounter, 1);
  ASSERT_TRUE(rig.PartsOn());
  ASSERT_GT(rig.Level(1), 0.1f);
  rig.station->ResetSugarCaneMachine();
  rig.Run(3 * kPerGlass);
  EXPECT_TRUE(rig.PartsOff());
  EXPECT_EQ(rig.station->spawnedGlassCounter, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(rig.Glass(i).gameObject().activeSelf()) << i;
    EXPECT_EQ(rig.Level(i), 0) << i;
  }
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// Where the first glass and its cane stand along a cycle: the moves and the rise ease out
// (quadratic), the fill is linear, and the full glass waits 1 s before it moves on.
TEST(SugarCaneMachine, EachStepOfACycleHasItsEaseAndItsWait) {
  using Read = float (*)(JuiceRig&);
  const Read glassX = [](JuiceRig& r) { return r.Glass(0).transform().position().x; };
  const Read caneY = [](JuiceRig& r) { return r.Cane(0).transform().position().y; };
  const Read level = [](JuiceRig& r) { return r.Level(0); };
  struct Check {
    double at;  // seconds since MoveGlass
    const char* what;
    Read read;
    float want;
  };
  const Check checks[] = {
      {0.25, "sliding in", glassX, -0.75f},   // linear would be -1.5
      {0.625, "cane rising", caneY, 0.875f},  // linear would be 0.5
      {1.25, "filling", level, 0.4f},         // eased out it would be 0.6
      {2.5, "waiting full", glassX, 0},       // without the wait it would stand at 1
      {3.0, "moving out", glassX, 0.75f},     // linear would be 0.5
      {3.5, "set down", glassX, 1},
  };
  JuiceRig rig(2);
  rig.Begin();
  rig.StartRun();
  double now = 0;
  for (const Check& c : checks) {
    SCOPED_TRACE(c.what);
    rig.Run(c.at - now);
    now = c.at;
    EXPECT_NEAR(c.read(rig), c.want, 1e-3f);
  }
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// Lists shorter than the run needs, an empty height list, a cane with no controller: each is a
// fault reported against its field, and nothing crashes.
TEST(SugarCaneMachine, ShortListsAreFaultsNotCrashes) {
  {
    SCOPED_TRACE("no set-down place");
    JuiceRig rig(0);
    rig.Begin();
    EXPECT_EQ(rig.station->glassWithJuices.Count(), 0);
    rig.StartRun();
    rig.world.Collect();
    ASSERT_EQ(rig.world.faults.size(), 1u);
    EXPECT_EQ(rig.world.faults[0].field, "glassWithJuices");
  }
  {
    SCOPED_TRACE("fewer waiting canes than glasses");
    JuiceRig rig(2, 1);
    rig.Begin();
    rig.StartRun();
    rig.Run(2 * kPerGlass + 1);
    ASSERT_EQ(rig.world.faults.size(), 1u);
    EXPECT_EQ(rig.world.faults[0].field, "sugarCanes");
    EXPECT_EQ(rig.fillOrder, (std::vector<int>{0}));
  }
  {
    SCOPED_TRACE("no heights");
    JuiceRig rig(1);
    rig.station->scaleVals.clear();
    rig.Begin();
    rig.StartRun();
    rig.Run(kPerGlass);
    ASSERT_EQ(rig.world.faults.size(), 1u);
    EXPECT_EQ(rig.world.faults[0].field, "scaleVals");
  }
  {
    SCOPED_TRACE("canes with no animation controller");
    JuiceRig rig(2, 2, false);
    rig.Begin();
    rig.StartRun();
    rig.Run(2 * kPerGlass + 1);
    ASSERT_FALSE(rig.world.faults.empty());
    for (const auto& f : rig.world.faults) EXPECT_EQ(f.field, "sugarCane");
    EXPECT_EQ(rig.fillOrder, (std::vector<int>{0, 1}));  // every glass still fills
  }
}

}  // namespace
}  // namespace sc::test
