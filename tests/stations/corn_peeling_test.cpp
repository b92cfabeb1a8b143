// The corn peeler: the ring of ten corn copies made on start, the peeling cycle (lowering,
// pause, raising) with its colliders and moving part, overlapping cycles, and the pool cubes
// hidden at once.
#include "stations/corn_peeling_script.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/auto_move_and_rotate.h"
#include "platform/physics/physics.h"
#include "stations/corn_script.h"
#include "stations/cube_pool.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 50;
// Lowering 1 s from height 3 to 1, a pause of 0.5 s, raising 0.5 s: a cycle of 2 s.
constexpr float kLowerTime = 1;
constexpr float kPause = 0.5f;
constexpr float kRaiseTime = 0.5f;
constexpr float kSpawnHeight = 3;
constexpr float kLowHeight = 1;

struct Peeler {
  explicit Peeler(TestWorld& world, Vec3 at = {3, 0, 4}) {
    pm = &AddCubePool(world, 4);
    GameObject& o = world.Object("Peeler");
    o.transform().SetPosition(at);
    peeler = &world.Add<CornPeelingScript>(o);
    GameObject& cob = world.scene->CreateTemplate("CornCob");
    cob.SetActive(false);
    cob.transform().SetRotation(Euler({0, 90, 0}));
    peeler->cornPrefab = &world.Add<CornScript>(cob);
    spawn = &world.Object("SpawnPoint", &o).transform();
    spawn->SetLocalPosition({0, kSpawnHeight, 0});
    peeler->spawnPoint = spawn;
    roller = &world.Add<AutoMoveAndRotate>(world.Object("Roller", &o));
    roller->rotateDegreesPerSecond.value = {0, 180, 0};
    peeler->_autoMoveAndRotate = roller;
    GameObject& husk = world.Object("Husk", &o);
    husk.SetActive(false);
    peeler->colliderParent = &husk;
    col = &world.Add<BoxCollider>(world.Object("Chute", &o));
    col->isTrigger = true;
    col->SetEnabled(false);
    peeler->col = col;
    lid = &world.Add<BoxCollider>(world.Object("Lid", &o));
    peeler->rigidBodyCollider = lid;
    peeler->time = kLowerTime;
    peeler->_yVal = kLowHeight;
    peeler->delayToGoUp = kPause;
    peeler->timeToGoUp = kRaiseTime;
  }
  GameObject& Copy(int i) { return peeler->_spawnedCornPrefabs[i]->gameObject(); }
  int Shown() {
    int n = 0;
    for (auto& c : peeler->_spawnedCornPrefabs) n += c->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  void Peel(TestWorld& world) {
    world.scene->Guard(peeler, [&] { peeler->MoveObject(); });
  }
  ParticleManager* pm;
  CornPeelingScript* peeler;
  Transform* spawn;
  AutoMoveAndRotate* roller;
  BoxCollider* col;
  BoxCollider* lid;
};

TEST(CornPeelingScript, StartMakesTenHiddenCopiesAtTheSpawnPointUnderThePeeler) {
  TestWorld world;
  Peeler p(world);
  world.Step(1, kDt);
  ASSERT_EQ(p.peeler->_spawnedCornPrefabs.Count(), 10);
  std::set<const GameObject*> distinct;
  for (int i = 0; i < 10; ++i) {
    GameObject& copy = p.Copy(i);
    distinct.insert(&copy);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.transform().parent(), &p.peeler->transform());
    ExpectNear(copy.transform().position(), {3, kSpawnHeight, 4});
    ExpectNear(copy.transform().rotation() * Vec3{0, 0, 1}, {1, 0, 0});
  }
  EXPECT_EQ(distinct.size(), 10u);
  EXPECT_FALSE(p.roller->enabled());
  EXPECT_EQ(p.peeler->index, 0);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornPeelingScript, OneCycleStepByStep) {
  TestWorld world;
  Peeler p(world);
  world.Step(1, kDt);
  p.Peel(world);
  struct Look {
    double at;  // seconds after MoveObject
    bool shown;
    float height;  // the copy's local height
    bool rolling, husk, chute, lid;
    int index;
  };
  // The chute, switched on by the first lowering, stays on; the lid is back 1 s after the end.
  const std::vector<Look> looks = {
      {0.0, true, 3.0f, true, false, false, false, 0},
      {0.5, true, 2.0f, true, true, true, false, 0},
      {0.98, true, 1.04f, true, true, true, false, 0},
      {1.1, true, 1.0f, false, false, true, false, 0},
      {1.5, true, 1.0f, false, false, true, false, 0},
      {1.75, true, 2.0f, false, false, true, false, 0},
      {2.1, false, 3.0f, false, false, true, false, 1},
      {2.96, false, 3.0f, false, false, true, false, 1},
      {3.1, false, 3.0f, false, false, true, true, 1},
  };
  double elapsed = 0;
  GameObject& copy = p.Copy(0);
  for (const Look& l : looks) {
    SCOPED_TRACE("at " + std::to_string(l.at) + " s");
    if (l.at > elapsed) world.RunFor(l.at - elapsed, kDt);
    elapsed = l.at;
    EXPECT_EQ(copy.activeSelf(), l.shown);
    // Within a frame of the raising (4 units a second): a step started from a completion
    // callback gets its first update in the next frame.
    EXPECT_NEAR(copy.transform().localPosition().y, l.height, 0.085f);
    EXPECT_EQ(p.roller->enabled(), l.rolling);
    EXPECT_EQ(p.peeler->colliderParent->activeSelf(), l.husk);
    EXPECT_EQ(p.col->enabled(), l.chute);
    EXPECT_EQ(p.lid->enabled(), l.lid);
    EXPECT_EQ(p.peeler->index, l.index);
    EXPECT_EQ(p.peeler->cornObject.get(), &copy.transform());
  }
  EXPECT_EQ(p.Shown(), 0);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornPeelingScript, TenCyclesUseTenCopiesAndTheEleventhTheFirstAgain) {
  TestWorld world;
  Peeler p(world);
  world.Step(1, kDt);
  std::vector<const Transform*> used;
  for (int cycle = 0; cycle < 11; ++cycle) {
    p.Peel(world);
    used.push_back(p.peeler->cornObject.get());
    EXPECT_EQ(p.Shown(), 1);
    world.RunFor(2.2, kDt);
    EXPECT_EQ(p.Shown(), 0);
  }
  EXPECT_EQ(std::set<const Transform*>(used.begin(), used.begin() + 10).size(), 10u);
  EXPECT_EQ(used[10], used[0]);
  EXPECT_EQ(p.peeler->index, 1);
  // Every copy came back to where it was made.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(p.Copy(i).transform().position().y, kSpawnHeight, 1e-4f);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornPeelingScript, ACallDuringACycleTakesTheSameCopyAndItsHeightThen) {
  TestWorld world;
  Peeler p(world);
  world.Step(1, kDt);
  p.Peel(world);
  world.RunFor(0.5, kDt);  // half-way down, at height 2
  p.Peel(world);
  EXPECT_EQ(p.peeler->cornObject.get(), &p.Copy(0).transform());
  world.RunFor(2.2, kDt);
  // Both cycles ended on the first copy: the index moved once for each, and the copy is left
  // at the height the second call found it at.
  EXPECT_EQ(p.peeler->index, 2);
  EXPECT_FALSE(p.Copy(0).activeSelf());
  EXPECT_NEAR(p.Copy(0).transform().localPosition().y, 2.0f, 0.03f);
  EXPECT_EQ(p.Shown(), 0);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornPeelingScript, ACycleThatEndsLateHidesItsOwnCopyNotTheNextOne) {
  TestWorld world;
  Peeler p(world);
  world.Step(1, kDt);
  p.Peel(world);  // A on copy 0, ends at 2 s
  world.RunFor(0.5, kDt);
  p.Peel(world);           // B on copy 0 again, ends at 2.5 s
  world.RunFor(1.6, kDt);  // A is done: the next call takes copy 1
  ASSERT_EQ(p.peeler->index, 1);
  p.Peel(world);  // C on copy 1, ends at 4.1 s
  EXPECT_EQ(p.peeler->cornObject.get(), &p.Copy(1).transform());
  world.RunFor(0.9, kDt);  // B has ended meanwhile
  EXPECT_EQ(p.peeler->index, 2);
  EXPECT_TRUE(p.Copy(1).activeSelf());
  EXPECT_FALSE(p.Copy(0).activeSelf());
  EXPECT_LT(p.Copy(1).transform().localPosition().y, 2.5f);  // C still lowering it
  world.RunFor(1.5, kDt);
  EXPECT_FALSE(p.Copy(1).activeSelf());
  EXPECT_NEAR(p.Copy(1).transform().localPosition().y, kSpawnHeight, 1e-4f);
  EXPECT_EQ(p.peeler->index, 3);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornPeelingScript, TheLidComesBackOneSecondAfterEachEndWhateverRunsThen) {
  TestWorld world;
  Peeler p(world);
  world.Step(1, kDt);
  p.Peel(world);
  world.RunFor(2.5, kDt);  // ended at 2 s; the lid is due at 3 s
  EXPECT_FALSE(p.lid->enabled());
  p.Peel(world);
  world.RunFor(0.6, kDt);
  // The first cycle's call is not withdrawn by the second cycle.
  EXPECT_TRUE(p.lid->enabled());
  EXPECT_TRUE(p.peeler->cornObject->gameObject().activeSelf());
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornPeelingScript, TheReturnHeightIsAWorldHeightUsedAsALocalOne) {
  TestWorld world;
  Peeler p(world, {0, 2, 0});  // a peeler standing 2 up: world 5 is local 3
  world.Step(1, kDt);
  p.Peel(world);
  world.RunFor(2.2, kDt);
  EXPECT_NEAR(p.Copy(0).transform().localPosition().y, 5.0f, 1e-4f);
  EXPECT_NEAR(p.Copy(0).transform().position().y, 7.0f, 1e-4f);
}

TEST(CornPeelingScript, DeactivateCubesHidesEveryPoolCubeAndLeavesTheCursor) {
  TestWorld world;
  Peeler p(world);
  world.Step(1, kDt);
  Transform& drop = world.Object("Drop").transform();
  drop.SetPosition({0, 10, 0});
  for (int i = 0; i < 3; ++i) p.pm->ActivateCubeCornParticles(&drop);
  world.RunFor(0.3, kDt);  // falling
  ASSERT_TRUE(p.pm->_spawnedcubeParticles[2]->activeSelf());
  p.peeler->DeactivateCubes();
  for (auto& cube : p.pm->_spawnedcubeParticles) EXPECT_FALSE(cube->activeSelf());
  EXPECT_EQ(p.pm->cubeParticleCounter, 3);
  p.pm->ActivateCubeCornParticles(&drop);
  EXPECT_TRUE(p.pm->_spawnedcubeParticles[3]->activeSelf());
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornPeelingScript, ABrokenSetUpIsAFaultNotACrash) {
  struct Case {
    const char* name;
    void (*breakIt)(Peeler&);
    bool peel;
  };
  const std::vector<Case> cases = {
      {"no corn template", [](Peeler& p) { p.peeler->cornPrefab = nullptr; }, false},
      {"no moving part", [](Peeler& p) { p.peeler->_autoMoveAndRotate = nullptr; }, false},
      {"a ring emptied before a cycle", [](Peeler& p) { p.peeler->_spawnedCornPrefabs.clear(); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    Peeler p(world);
    if (!c.peel) c.breakIt(p);
    world.Step(1, kDt);
    if (c.peel) {
      c.breakIt(p);
      p.Peel(world);
    }
    world.RunFor(1, kDt);
    EXPECT_EQ(world.faults.size(), 1u) << world.FaultText();
  }
}

TEST(CornPeelingScript, ARingEmptiedDuringACycleEndsItWithoutAFault) {
  TestWorld world;
  Peeler p(world);
  world.Step(1, kDt);
  p.Peel(world);
  GameObject& copy = p.Copy(0);
  world.RunFor(0.5, kDt);
  p.peeler->_spawnedCornPrefabs.clear();
  world.RunFor(2, kDt);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(p.peeler->index, 0);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

}  // namespace
}  // namespace sc::test
