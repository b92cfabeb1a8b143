// The corn trigger: every "CornCubes" piece that enters is hidden and becomes exactly one
// falling pool cube, at the trigger's drop points in turn; anything else is ignored.
#include "stations/corn_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "stations/cube_pool.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Drives the trigger in small simulated worlds and reads the outcome from the pool's cubes and
// counter, the trigger's drop index and the recorded faults. Each test builds a chute with its
// pool and drop points, then steps the world once before it feeds a piece in. Most call the enter
// hook directly, which isolates the bookkeeping; one moves a piece into the box so that the
// physics step has to find it.
constexpr double kDt = 1.0 / 50;

// The pointers are borrowed from the world, which must outlive the chute. A count of 0 still makes
// a manager, with an empty pool; a negative one leaves pm null.
struct Chute {
  Chute(TestWorld& world, int cubes, int drops) {
    if (cubes >= 0) pm = &AddCubePool(world, cubes);  // -1: no pickup manager at all
    GameObject& o = world.Object("Chute");
    box = &world.Add<BoxCollider>(o);
    box->isTrigger = true;
    box->size = {2, 2, 2};
    trigger = &world.Add<CornTrigger>(o);
    for (int i = 0; i < drops; ++i) {
      Transform& t = world.Object("Drop" + std::to_string(i)).transform();
      // Drop points differ only in x (10, 11, 12), so x alone tells which was used, and cubes fall
      // well clear of the box around the origin.
      t.SetPosition({10.0f + i, 5, 0});
      trigger->targets.push_back(Ref<Transform>(t));
    }
  }
  // A loose piece far from the chute, tagged `tag`.
  Collider& Piece(TestWorld& world, const std::string& tag, Vec3 at) {
    GameObject& o = world.Object("Piece");
    o.SetTag(tag);
    o.transform().SetPosition(at);
    return world.Add<SphereCollider>(o);
  }
  ParticleManager* pm = nullptr;
  BoxCollider* box = nullptr;
  CornTrigger* trigger = nullptr;
};

TEST(CornTrigger, EachCornCubeBecomesOnePoolCubeAtTheNextDropPoint) {
  TestWorld world;
  Chute chute(world, 2, 3);
  world.Step(1, kDt);
  ParticleManager& pm = *chute.pm;
  struct Entry {
    const char* tag;
    bool taken;
  };
  // Four of the eight are taken, enough to wrap both the pool of 2 and the 3 drop points. The
  // third, entry 5, reuses cube 0 at x = 12, leaving the counter at 1 and the index at 0.
  const std::vector<Entry> entries = {{"CornCubes", true}, {"Untagged", false}, {"Player", false},
                                      {"CornCubes", true}, {"popcorn", false},  {"CornCubes", true},
                                      {"CornCubes", true}, {"cornCubes", false}};
  int taken = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i) + " tagged " + entries[i].tag);
    // Where the piece is plays no part.
    Collider& piece = chute.Piece(world, entries[i].tag, {-3.0f * static_cast<float>(i), 0, 7});
    // Read before the call, because handing out a cube moves the counter on; the old value is the
    // slot of the cube to check.
    int cubeBefore = pm.cubeParticleCounter;
    chute.trigger->OnTriggerEnter(piece);
    EXPECT_EQ(piece.gameObject().activeSelf(), !entries[i].taken);
    if (!entries[i].taken) {
      EXPECT_EQ(pm.cubeParticleCounter, cubeBefore);
      EXPECT_EQ(chute.trigger->index, taken % 3);
      continue;
    }
    GameObject& cube = *pm._spawnedcubeParticles[cubeBefore];
    EXPECT_TRUE(cube.activeSelf());
    EXPECT_FALSE(cube.GetComponent<RigidBody>()->isKinematic);
    // Here taken still counts the earlier pieces, so it names the point just used; once
    // incremented, it gives the next one.
    ExpectNear(cube.transform().position(), chute.trigger->targets[taken % 3]->position());
    ++taken;
    EXPECT_EQ(pm.cubeParticleCounter, taken % 2);
    EXPECT_EQ(chute.trigger->index, taken % 3);
  }
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornTrigger, APieceWalkingInIsTakenAtTheNextPhysicsStepAndItsCubeFalls) {
  TestWorld world;
  Chute chute(world, 3, 2);
  // Starts above the box, so that the later move into it counts as an entry.
  Collider& piece = chute.Piece(world, "CornCubes", {0, 10, 0});
  world.Step(1, kDt);
  piece.transform().SetPosition({0, 0.5f, 0});
  world.Step(1, kDt);
  EXPECT_FALSE(piece.gameObject().activeSelf());
  GameObject& cube = *chute.pm->_spawnedcubeParticles[0];
  ASSERT_TRUE(cube.activeSelf());
  float dropped = cube.transform().position().y;
  // The tolerance leaves room for a little falling within the same step.
  EXPECT_NEAR(dropped, 5, 0.05f);
  world.RunFor(0.5, kDt);
  EXPECT_LT(cube.transform().position().y, dropped - 0.5f);  // under gravity
  // Still 1 after 25 more steps: the hidden piece inside the box is not taken again.
  EXPECT_EQ(chute.trigger->index, 1);
  // Shown again inside, the piece is a fresh entry: one more cube, at the second drop point.
  piece.gameObject().SetActive(true);
  world.Step(1, kDt);
  GameObject& second = *chute.pm->_spawnedcubeParticles[1];
  EXPECT_TRUE(second.activeSelf());
  EXPECT_NEAR(second.transform().position().x, 11, 0.05f);
  EXPECT_EQ(chute.trigger->index, 0);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornTrigger, APoolCubeFallingInIsTakenAndDroppedAgain) {
  TestWorld world;
  Chute chute(world, 1, 1);
  world.Step(1, kDt);
  GameObject& cube = *chute.pm->_spawnedcubeParticles[0];
  // Shown by hand, not through the pool, so the counter still points at this cube.
  cube.SetActive(true);
  chute.trigger->OnTriggerEnter(*cube.GetComponent<Collider>());
  // Hidden as it came in, then handed out again by the pool of one.
  EXPECT_TRUE(cube.activeSelf());
  ExpectNear(cube.transform().position(), {10, 5, 0});
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(CornTrigger, WhatTheSceneLeftOutIsAFaultNotACrash) {
  struct Case {
    const char* name;
    int cubes;
    int drops;
    int index;
  };
  // Each case spoils one thing and keeps the rest sound, so the single expected fault can only
  // come from that.
  for (const Case& c :
       {Case{"no drop points", 2, 0, 0}, Case{"no pickup manager", -1, 2, 0},
        Case{"an empty cube pool", 0, 2, 0}, Case{"an index past the drop points", 2, 2, 5}}) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    Chute chute(world, c.cubes, c.drops);
    chute.trigger->index = c.index;
    world.Step(1, kDt);
    Collider& piece = chute.Piece(world, "CornCubes", {0, 9, 0});
    // Guard turns the failure into a fault, and Collect must run before the faults are counted.
    world.scene->Guard(chute.trigger, [&] { chute.trigger->OnTriggerEnter(piece); });
    world.Collect();
    EXPECT_EQ(world.faults.size(), 1u) << world.FaultText();
    EXPECT_FALSE(piece.gameObject().activeSelf());
    // The piece is hidden before the failing step, while the index moves on only after a
    // successful drop.
    EXPECT_EQ(chute.trigger->index, c.index);
  }
}

}  // namespace
}  // namespace sc::test
