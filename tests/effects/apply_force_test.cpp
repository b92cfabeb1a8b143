// Popcorn pieces thrown upwards onto one of the game manager's paths each time they are enabled.
#include "effects/apply_force.h"

#include <gtest/gtest.h>

#include <set>

#include "game_flow/game_manager.h"
#include "platform/motion/spline.h"
#include "platform/physics/physics.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

// Each test builds a Popcorn in a fresh TestWorld, runs one frame so that the manager has started,
// and only then enables the inactive piece, because enabling is what triggers ApplyForce. The
// throw has two results to check: the path handed to the SplineWalker and the upward speed given
// to the RigidBody. The frame time is a power of two, so 64 frames add up to exactly one second,
// while physics advances in fixed steps of its own.
constexpr double kDt = 1.0 / 64;

// A manager with three paths and a piece ready to be thrown. The pointers refer to components that
// live in the world, so a Popcorn must not be used after its TestWorld is gone.
struct Popcorn {
  explicit Popcorn(TestWorld& world) {
    manager = &world.AddTo<GameManager>("GameManager");
    manager->popSpeed = 300;
    for (int i = 0; i < 3; ++i) {
      auto& path = world.AddTo<SplinePath>("Path");
      // The paths start at x = 0, 10 and 20 and run along z, so a piece's x tells which path it
      // follows.
      path.transform().SetPosition({10.0f * i, 0, 0});
      path.points = {{0, 0, 0}, {0, 0, 5}};
      manager->pathManagers.push_back(Ref<SplinePath>(path));
    }
    GameObject& piece = world.Object("Piece");
    // Switched off before the components are added, so that ApplyForce is not enabled until a test
    // asks for it.
    piece.SetActive(false);
    body = &world.Add<RigidBody>(piece);
    // Without gravity, the vertical speed comes from the throw alone.
    body->useGravity = false;
    walker = &world.Add<SplineWalker>(piece);
    walker->speed = 1;
    force = &world.Add<ApplyForce>(piece);
  }
  GameManager* manager;
  RigidBody* body;
  SplineWalker* walker;
  ApplyForce* force;
};

TEST(ApplyForce, EachEnablingThrowsThePieceUpOntoARandomPath) {
  TestWorld world;
  Popcorn popcorn(world);
  world.Step(1, kDt);
  std::set<const SplinePath*> picked;
  // If the picks are even and independent, the chance of missing one of three paths in 30 tries is
  // about 3 × (2/3)^30, or 1 in 60,000.
  for (int i = 0; i < 30; ++i) {
    popcorn.force->gameObject().SetActive(true);
    // The path is read with no frame in between: it has to be chosen during the enabling itself.
    const SplinePath* path = popcorn.walker->path.get();
    ASSERT_NE(path, nullptr);
    picked.insert(path);
    popcorn.force->gameObject().SetActive(false);
  }
  EXPECT_EQ(picked.size(), 3u);  // every path of the list is reachable
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(ApplyForce, AThrownPieceRisesAndFollowsItsPath) {
  TestWorld world;
  Popcorn popcorn(world);
  world.Step(1, kDt);
  // With the component disabled, switching the piece on throws nothing, which gives a resting
  // speed to compare with.
  popcorn.force->SetEnabled(false);
  popcorn.force->gameObject().SetActive(true);
  world.Step(4, kDt);
  float still = popcorn.body->velocity().y;
  popcorn.force->SetEnabled(true);  // the throw
  world.Step(4, kDt);
  EXPECT_GT(popcorn.body->velocity().y, still);
  Ref<SplinePath> path = popcorn.walker->path;
  ASSERT_TRUE(path);
  world.RunFor(1, kDt);
  Vec3 at = popcorn.walker->transform().position();
  EXPECT_NEAR(at.x, path->transform().position().x, 1e-3f);
  EXPECT_GT(at.z, 0.5f);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

// A force, not an impulse: popSpeed / mass × one physics step of speed upwards, once.
TEST(ApplyForce, TheThrowIsPopSpeedAsAForceOverOnePhysicsStep) {
  TestWorld world;
  Popcorn popcorn(world);
  popcorn.body->mass = 2;
  // A walker at speed 0 does not carry the piece along, so the velocity is left to the force.
  popcorn.walker->speed = 0;
  world.Step(1, kDt);
  popcorn.force->gameObject().SetActive(true);
  world.Step(4, kDt);  // three physics steps of 0.02 s
  const float fixedStep = static_cast<float>(world.scene->settings().fixedTimestep);
  // With the 0.02 s step this is 300 / 2 × 0.02 = 3. Three steps have passed, so a force applied
  // on each of them would give 9.
  EXPECT_NEAR(popcorn.body->velocity().y, 300 / 2.0f * fixedStep, 1e-3f);
  // Eight more frames hold further physics steps; an unchanged speed shows that the force is not
  // applied again.
  world.Step(8, kDt);
  EXPECT_NEAR(popcorn.body->velocity().y, 300 / 2.0f * fixedStep, 1e-3f);
  EXPECT_NEAR(popcorn.body->velocity().x, 0, 1e-5f);
  EXPECT_NEAR(popcorn.body->velocity().z, 0, 1e-5f);
}

TEST(ApplyForce, NoPathsIsAReportedFault) {
  TestWorld world;
  Popcorn popcorn(world);
  popcorn.manager->pathManagers.clear();
  world.Step(1, kDt);
  popcorn.force->gameObject().SetActive(true);
  // No frame is stepped after the enabling, so the faults are collected by hand before they are
  // counted.
  world.Collect();
  EXPECT_EQ(world.faults.size(), 1u);
}

}  // namespace
}  // namespace sc::test
