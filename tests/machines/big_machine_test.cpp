// The big sugarcane machine: pools built on start, first-stage canes released into lanes that
// never repeat, canes that stop at the second-to-last point of their path and leave a piece
// behind, the second stage reusing its canes, and blades that bounce between their heights.
#include <gtest/gtest.h>

#include <cmath>

#include "machines/blade_mover.h"
#include "machines/blade_script.h"
#include "machines/crusher_rig.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"
#include "platform/view/particles.h"
#include "support/expect_near.h"

namespace sc::test {
namespace {

using State = BigSugarcaneScript::CurrentState;

TEST(BigMachine, StartBuildsThreePoolsOfCountInactiveCopies) {
  CrusherRig rig;
  rig.machine->count = 3;
  rig.Path(rig.machine->forwardPath, CrusherRig::Straight(3));
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(2));
  rig.machine->delay = 100;  // only the first cane is out in the first frame
  rig.Build();
  ASSERT_EQ(rig.machine->spawnedSugarCaneObjects.Count(), 3);
  ASSERT_EQ(rig.machine->spawnedSugarCaneObjects2.Count(), 3);
  ASSERT_EQ(rig.machine->spawnedObjs.Count(), 3);
  EXPECT_TRUE(rig.First(0).gameObject().activeSelf());
  EXPECT_FALSE(rig.First(1).gameObject().activeSelf());
  EXPECT_FALSE(rig.Second(0).gameObject().activeSelf());
  EXPECT_FALSE(rig.machine->spawnedObjs[0]->gameObject().activeSelf());
  EXPECT_EQ(rig.First(1).transform().parent(), rig.machine->parent.get());
  EXPECT_EQ(rig.Second(1).transform().parent(), rig.machine->parent2.get());
  EXPECT_EQ(rig.First(2).forwardPath.Count(), 3);
  EXPECT_EQ(rig.Second(2).forwardPath.Count(), 2);
  EXPECT_EQ(rig.world.faults.size(), 0u) << rig.world.FaultText();
}

// Each cane released takes the depth of its lane; a lane never repeats the one before, and the
// first never takes lane 0, the start value of the last-lane fields.
TEST(BigMachine, LanesNeverRepeatAndTheFirstAvoidsLaneZero) {
  CrusherRig rig;
  rig.machine->count = 10;
  rig.machine->delay = 0.25f;
  rig.Path(rig.machine->forwardPath, {{100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(2));
  rig.Build();
  rig.world.RunFor(3, kCrusherDt);
  int previous = 0;
  for (int i = 0; i < 10; ++i) {
    float z = rig.First(i).transform().position().z;
    int lane = static_cast<int>(std::lround(z - 10));
    EXPECT_NE(lane, previous) << "cane " << i;
    EXPECT_GE(lane, 0);
    EXPECT_LT(lane, 4);
    previous = lane;
  }
}

TEST(BigMachine, FirstStageCanesSetOffDelayApart) {
  CrusherRig rig;
  rig.machine->count = 3;
  rig.machine->delay = 0.5f;
  rig.Path(rig.machine->forwardPath, {{100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(2));
  rig.Build();
  rig.world.RunFor(0.45, kCrusherDt);
  EXPECT_FALSE(rig.First(1).gameObject().activeSelf());
  rig.world.RunFor(0.1, kCrusherDt);
  EXPECT_TRUE(rig.First(1).gameObject().activeSelf());
  EXPECT_EQ(rig.First(1).currentState, State::MovingForward);
  EXPECT_FALSE(rig.First(2).gameObject().activeSelf());
  rig.world.RunFor(0.5, kCrusherDt);
  EXPECT_TRUE(rig.First(2).gameObject().activeSelf());
}

// A cane stops at the point two before the end of its path: the last point is never reached.
TEST(BigMachine, ACaneEndsAtTheSecondToLastPoint) {
  struct Case {
    int points;
    int endIndex;
  };
  for (Case c : {Case{5, 3}, Case{2, 0}, Case{1, 0}}) {
    SCOPED_TRACE(c.points);
    CrusherRig rig;
    rig.machine->count = 1;
    rig.Path(rig.machine->forwardPath, CrusherRig::Straight(c.points));
    rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(1));
    rig.Build();
    rig.world.RunFor(4, kCrusherDt);
    BigSugarcaneScript& cane = rig.First(0);
    EXPECT_EQ(cane.currentIndex, c.endIndex);
    EXPECT_EQ(cane.currentState, State::idle);
    EXPECT_FALSE(cane.gameObject().activeSelf());
    EXPECT_NEAR(cane.transform().position().x, static_cast<float>(c.endIndex + 1), 0.2f);
    EXPECT_FLOAT_EQ(cane.val, 2);
    EXPECT_EQ(rig.world.faults.size(), 0u) << rig.world.FaultText();
  }
}

// The goal keeps the cane's own depth; within 0.2 of it the point counts as reached.
TEST(BigMachine, APointIsReachedStrictlyWithinAFifthOfAUnit) {
  CrusherRig rig;
  rig.Path(rig.machine->forwardPath, CrusherRig::Straight(1));
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(1));
  rig.machine->count = 1;
  rig.Build();
  BigSugarcaneScript& cane = rig.Second(0);
  Ref<Transform> point = rig.machine->forwardPath[0];  // at (1, 0, 0)
  struct Case {
    Vec3 at;
    bool reached;
  };
  for (Case c : {Case{{1.19f, 0, 7}, true}, Case{{1.2001f, 0, 7}, false},
                 Case{{1, 0.19f, -3}, true}, Case{{1, 0.2001f, 0}, false}}) {
    cane.transform().SetPosition(c.at);
    EXPECT_EQ(cane.IsReachedTarget(point), c.reached) << c.at.x << " " << c.at.y;
  }
}

// Moving keeps the lane depth and starts a fresh linear turning tween every frame.
TEST(BigMachine, MovingKeepsTheDepthAndTurnsEveryFrame) {
  CrusherRig rig;
  rig.machine->count = 1;
  rig.Path(rig.machine->forwardPath, {{10, 2, 0}, {20, 2, 0}, {30, 2, 0}});
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(1));
  rig.Build();
  BigSugarcaneScript& cane = rig.First(0);
  float z = cane.transform().position().z;
  size_t before = rig.world.scene->tweens().activeCount();
  rig.world.Step(3, kCrusherDt);
  EXPECT_FLOAT_EQ(cane.transform().position().z, z);
  EXPECT_GE(rig.world.scene->tweens().activeCount(), before + 3);
  EXPECT_NEAR(Length(cane.transform().position() - Vec3{0, 0, z}), 4 * 4 * kCrusherDt, 1e-3);
}

// With two second-stage canes the third arrival reuses the first, which jumps to the new
// place and goes straight to where it stopped before.
TEST(BigMachine, SecondStageCanesAreReusedInOrder) {
  CrusherRig rig;
  rig.machine->count = 2;
  rig.machine->speed = 20;
  rig.Path(rig.machine->forwardPath, CrusherRig::Straight(1));
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(4));
  rig.Build();
  GameObject& arrival = rig.world.Object("Arrival");
  arrival.transform().SetPosition({-2, 0, 5});
  rig.machine->ActivateMachines2(&arrival.transform());
  BigSugarcaneScript& first = rig.Second(0);
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_EQ(first.currentState, State::MovingForward);
  ExpectNear(first.transform().position(), {-2, 0, 5});
  rig.world.RunFor(2, kCrusherDt);
  EXPECT_EQ(first.currentIndex, 2);
  EXPECT_FALSE(first.gameObject().activeSelf());

  rig.machine->ActivateMachines2(&arrival.transform());
  EXPECT_TRUE(rig.Second(1).gameObject().activeSelf());
  arrival.transform().SetPosition({-5, 0, 5});
  rig.machine->ActivateMachines2(&arrival.transform());
  ExpectNear(first.transform().position(), {-5, 0, 5});
  rig.world.RunFor(2, kCrusherDt);
  EXPECT_EQ(first.currentIndex, 2);
  EXPECT_NEAR(first.transform().position().x, 3, 0.2f);
  EXPECT_EQ(rig.world.faults.size(), 0u) << rig.world.FaultText();
}

// A release or a left-over with no place to go is a fault that uses up no piece: the next call
// still takes the first one.
TEST(BigMachine, ACallWithNoPlaceUsesNoPiece) {
  CrusherRig rig;
  rig.Path(rig.machine->forwardPath, CrusherRig::Straight(1));
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(2));
  rig.machine->delay = 100;
  rig.Build();
  EXPECT_THROW(rig.machine->ActivateMachines2(nullptr), SceneFault);
  EXPECT_THROW(rig.machine->ActivateObjs(nullptr), SceneFault);
  EXPECT_FALSE(rig.Second(0).gameObject().activeSelf());
  GameObject& arrival = rig.world.Object("Arrival");
  arrival.transform().SetPosition({-2, 1, 5});
  rig.machine->ActivateMachines2(&arrival.transform());
  rig.machine->ActivateObjs(&arrival.transform());
  EXPECT_TRUE(rig.Second(0).gameObject().activeSelf());
  EXPECT_FALSE(rig.Second(1).gameObject().activeSelf());
  EXPECT_TRUE(rig.machine->spawnedObjs[0]->gameObject().activeSelf());
  EXPECT_FALSE(rig.machine->spawnedObjs[1]->gameObject().activeSelf());
}

// A cane that carries sugarcane leaves a piece 0.1 below where it ended; pieces are reused.
TEST(BigMachine, EndingCanesLeaveAPieceBelowThem) {
  CrusherRig rig;
  rig.machine->count = 1;
  rig.Path(rig.machine->forwardPath, {{3, 1, 0}, {4, 1, 0}});
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(2));
  rig.Build();
  rig.world.RunFor(2, kCrusherDt);
  Transform& piece = *rig.machine->spawnedObjs[0];
  EXPECT_TRUE(piece.gameObject().activeSelf());
  Vec3 end = rig.First(0).transform().position();
  ExpectNear(piece.position(), end - Vec3{0, 0.1f, 0});
  EXPECT_EQ(rig.machine->objsIndex, 0);  // one piece: the cursor wrapped

  // A second-stage cane does not carry sugarcane: nothing more is placed.
  GameObject& arrival = rig.world.Object("Arrival");
  rig.machine->ActivateMachines2(&arrival.transform());
  rig.world.RunFor(2, kCrusherDt);
  ExpectNear(piece.position(), end - Vec3{0, 0.1f, 0});
}

TEST(BigMachine, ParticlesSwitchInListOrder) {
  CrusherRig rig;
  rig.Path(rig.machine->forwardPath, CrusherRig::Straight(1));
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(1));
  for (int i = 0; i < 2; ++i) {
    auto& e = rig.world.AddTo<ParticleEmitter>("Smoke");
    e.playOnAwake = false;
    rig.machine->particleSystems.push_back(&e);
  }
  rig.Build();
  rig.machine->EnableDisableParticles(true);
  EXPECT_TRUE(rig.machine->particleSystems[0]->isPlaying());
  EXPECT_TRUE(rig.machine->particleSystems[1]->isPlaying());
  rig.machine->EnableDisableParticles(false);
  EXPECT_FALSE(rig.machine->particleSystems[1]->isPlaying());
}

// A range with no lane but the last one would draw for ever; it is a fault instead.
TEST(BigMachine, ARangeWithNoOtherLaneIsAFaultNotAHang) {
  CrusherRig rig;
  rig.machine->count = 0;  // no release: the last lane stays 0
  rig.Path(rig.machine->forwardPath, CrusherRig::Straight(1));
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(1));
  rig.Build();
  EXPECT_THROW(rig.machine->generateRandomNumber(0, 1), SceneFault);
  EXPECT_THROW(rig.machine->generateRandomNumber(3, 3), SceneFault);
  int lane = rig.machine->generateRandomNumber(0, 2);
  EXPECT_EQ(lane, 1);
  EXPECT_EQ(rig.machine->generateRandomNumber(0, 2), 0);
}

// Canes take their speed from the machine the game manager points at: left unset, each moving
// cane reports it against itself and stays where it was released.
TEST(BigMachine, ACaneThatCannotReachItsMachineIsAFault) {
  CrusherRig rig;
  rig.Path(rig.machine->forwardPath, CrusherRig::Straight(3));
  rig.Path(rig.machine->forwardPath2, CrusherRig::Straight(2));
  rig.machine->delay = 0;
  rig.gm->sugarcaneBigMachineManager = nullptr;
  rig.Build();
  Vec3 released = rig.First(0).transform().position();
  rig.world.Step(3, kCrusherDt);
  // Once per cane, both out by now.
  ASSERT_EQ(rig.world.faults.size(), 2u) << rig.world.FaultText();
  EXPECT_NE(rig.world.faults[0].object, rig.world.faults[1].object);
  for (const auto& f : rig.world.faults) {
    EXPECT_EQ(f.component, "BigSugarcaneScript");
    EXPECT_EQ(f.message, "the GameManager's sugarcaneBigMachineManager is not set");
  }
  ExpectNear(rig.First(0).transform().position(), released);
}

TEST(BigMachine, AnEmptySecondStageIsAFaultOnArrival) {
  CrusherRig rig;
  rig.machine->count = 0;
  rig.Build();
  GameObject& arrival = rig.world.Object("Arrival");
  EXPECT_THROW(rig.machine->ActivateMachines2(&arrival.transform()), SceneFault);
  EXPECT_THROW(rig.machine->ActivateObjs(&arrival.transform()), SceneFault);
}

struct BladeRig {
  BladeRig(int count, float delay, float speed, BladeState start = BladeState::None) {
    mover = &world.AddTo<BladeMover>("Blades");
    mover->delay = delay;
    mover->speed = speed;
    for (int i = 0; i < count; ++i) {
      auto& b = world.AddTo<BladeScript>("Blade", &mover->gameObject());
      b.bladeMover = mover;
      b.yStartVal = 0;
      b.yVal = 1;
      b.currentBladeState = start;
      mover->blades.push_back(&b);
    }
  }
  BladeScript& blade(int i) { return *mover->blades[i]; }
  TestWorld world;
  BladeMover* mover;
};

// Blades stand still until released: a second after start, then `delay` apart.
TEST(Blades, ReleasedOneSecondAfterStartThenDelayApart) {
  BladeRig rig(3, 0.5f, 2);
  rig.world.RunFor(0.98, kCrusherDt);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.blade(i).currentBladeState, BladeState::None);
  std::vector<double> releasedAt(3, -1);
  for (int frame = 0; frame < 128; ++frame) {
    rig.world.Step(1, kCrusherDt);
    for (int i = 0; i < 3; ++i) {
      if (releasedAt[i] < 0 && rig.blade(i).currentBladeState != BladeState::None) {
        releasedAt[i] = rig.world.scene->time().time;
      }
    }
  }
  EXPECT_NEAR(releasedAt[0], 1.0, kCrusherDt + 1e-9);
  EXPECT_NEAR(releasedAt[1], 1.5, kCrusherDt + 1e-9);
  EXPECT_NEAR(releasedAt[2], 2.0, kCrusherDt + 1e-9);
}

// From 0 up to 1 at speed 2: half a second each way, turning in the frame it lands on an end.
TEST(Blades, BounceBetweenTheirHeightsAtTheMoversSpeed) {
  BladeRig rig(1, 0, 2, BladeState::MovingUp);
  rig.world.Step(1, kCrusherDt);  // start: the release routine waits its second
  BladeScript& b = rig.blade(0);
  double turnedDown = -1, turnedUp = -1;
  for (int frame = 0; frame < 64 && turnedUp < 0; ++frame) {
    rig.world.Step(1, kCrusherDt);
    EXPECT_GE(b.transform().localPosition().y, 0);
    EXPECT_LE(b.transform().localPosition().y, 1);
    if (turnedDown < 0 && b.currentBladeState == BladeState::MovingDown) {
      turnedDown = rig.world.scene->time().time;
      EXPECT_FLOAT_EQ(b.transform().localPosition().y, 1);
    }
    if (turnedDown > 0 && b.currentBladeState == BladeState::MovingUp) {
      turnedUp = rig.world.scene->time().time;
      EXPECT_FLOAT_EQ(b.transform().localPosition().y, 0);
    }
  }
  EXPECT_NEAR(turnedDown, 0.5, 1e-9);
  EXPECT_NEAR(turnedUp - turnedDown, 0.5, 1e-9);
}

// A broken blade is reported against itself, and the other blades still move.
TEST(Blades, ABladeWithoutItsMoverIsItsOwnFault) {
  BladeRig rig(2, 0, 2, BladeState::MovingUp);
  rig.blade(0).bladeMover = nullptr;
  rig.world.Step(2, kCrusherDt);
  ASSERT_EQ(rig.world.faults.size(), 1u) << rig.world.FaultText();
  EXPECT_EQ(rig.world.faults[0].component, "BladeScript");
  EXPECT_EQ(rig.world.faults[0].field, "bladeMover");
  EXPECT_GT(rig.blade(1).transform().localPosition().y, 0);
}

// Reads a blade's height in its own frame step, as any other per-frame step would.
class BladeWatcher : public Component {
 public:
  Ref<BladeScript> blade;
  float seen = -1;
  void Update() override { seen = blade->transform().localPosition().y; }
};

// The blades move after every per-frame step: a step that runs after the mover's in the frame
// still sees where the blades stood at the end of the frame before.
TEST(Blades, MoveInTheLateUpdateAfterEveryFrameStep) {
  TestWorld world([](Registry& r) { r.Component<BladeWatcher>("BladeWatcher"); });
  auto& mover = world.AddTo<BladeMover>("Blades");
  mover.speed = 2;
  auto& blade = world.AddTo<BladeScript>("Blade", &mover.gameObject());
  blade.bladeMover = &mover;
  blade.yVal = 1;
  mover.blades.push_back(&blade);
  auto& watcher = world.AddTo<BladeWatcher>("Watcher");
  watcher.blade = &blade;
  float before = blade.transform().localPosition().y;
  for (int frame = 0; frame < 4; ++frame) {
    world.Step(1, kCrusherDt);
    EXPECT_FLOAT_EQ(watcher.seen, before) << "frame " << frame;
    before = blade.transform().localPosition().y;
  }
  EXPECT_GT(before, 0);
}

}  // namespace
}  // namespace sc::test
