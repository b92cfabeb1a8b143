// The big corn container: on start it sends its corns out one by one, each after the same
// pause and along a path drawn at random, placed straight onto the path.
#include "stations/big_container_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/motion/spline.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 50;
constexpr uint64_t kSeed = 7;

SceneSettings Seeded() {
  SceneSettings s;
  s.seed = kSeed;
  return s;
}

struct Container {
  Container(TestWorld& world, int corns, int paths, float pause) {
    GameObject& o = world.Object("Container");
    manager = &world.Add<BigContainerManager>(o);
    manager->cornOnTime = pause;
    for (int i = 0; i < paths; ++i) {
      auto& path = world.Add<SplinePath>(world.Object("Path" + std::to_string(i), &o));
      path.transform().SetPosition({20.0f * static_cast<float>(i + 1), 0, 0});
      path.points = {{0, 1, 0}, {0, 1, 50}};
      manager->pathManagers.push_back(Ref<SplinePath>(path));
    }
    for (int i = 0; i < corns; ++i) {
      GameObject& corn = world.Object("Corn" + std::to_string(i), &o);
      corn.SetActive(false);
      auto& walker = world.Add<SplineWalker>(corn);
      walker.speed = 2;
      walker.moveToPath = true;  // the container switches it off
      walkers.push_back(&walker);
      manager->corns.push_back(Ref<GameObject>(corn));
    }
  }
  int Shown() const {
    int n = 0;
    for (const SplineWalker* w : walkers) n += w->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  BigContainerManager* manager;
  std::vector<SplineWalker*> walkers;
};

TEST(BigContainerManager, SendsEachCornAfterTheSamePauseAlongARandomPath) {
  constexpr float kPause = 0.5f;
  TestWorld world(Seeded());
  Container box(world, 4, 3, kPause);
  // Frame k ends at k * dt; the corn i leaves in the first frame that ends (i + 1) pauses in.
  std::vector<int> shownAt(4, -1);
  for (int frame = 1; frame <= 150; ++frame) {
    world.Step(1, kDt);
    for (int i = 0; i < 4; ++i) {
      if (shownAt[i] < 0 && box.walkers[i]->gameObject().activeSelf()) shownAt[i] = frame;
    }
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("corn " + std::to_string(i));
    int wanted = static_cast<int>(std::lround((i + 1) * kPause / kDt)) + 1;
    EXPECT_NEAR(shownAt[i], wanted, 1);
    if (i > 0) {
      EXPECT_EQ(shownAt[i] - shownAt[i - 1], static_cast<int>(std::lround(kPause / kDt)));
    }
  }
  // The paths are the scene's random draws, in order, one per corn.
  Random draws(kSeed);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("corn " + std::to_string(i));
    SplineWalker& w = *box.walkers[i];
    EXPECT_EQ(w.path.get(), box.manager->pathManagers[draws.Range(0, 3)].get());
    EXPECT_FALSE(w.moveToPath);
    // Placed on the path's first point, not brought there, and walking it.
    EXPECT_NEAR(w.transform().position().x, w.path->transform().position().x, 1e-4f);
    EXPECT_GT(w.distance(), 0);
  }
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(BigContainerManager, EveryPathCanBeDrawnAndAPathMayComeTwice) {
  TestWorld world(Seeded());
  Container box(world, 12, 3, 0.02f);
  world.RunFor(1, kDt);
  std::vector<int> uses(3, 0);
  for (SplineWalker* w : box.walkers) {
    for (int p = 0; p < 3; ++p) uses[p] += w->path.get() == box.manager->pathManagers[p].get();
  }
  for (int p = 0; p < 3; ++p) EXPECT_GT(uses[p], 0) << "path " << p;
  EXPECT_EQ(box.Shown(), 12);
}

TEST(BigContainerManager, EndsWithItsObjectAndNothingStartsItAgain) {
  TestWorld world;
  Container box(world, 3, 1, 1);
  world.RunFor(1.5, kDt);
  EXPECT_EQ(box.Shown(), 1);
  box.manager->gameObject().SetActive(false);
  world.RunFor(0.5, kDt);
  box.manager->gameObject().SetActive(true);
  world.RunFor(5, kDt);
  EXPECT_EQ(box.Shown(), 1);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(BigContainerManager, CalledByNameItSendsItsCornsOnceMore) {
  TestWorld world;
  Container box(world, 2, 1, 0.5f);
  world.RunFor(2, kDt);
  for (SplineWalker* w : box.walkers) w->gameObject().SetActive(false);
  // A delayed call by name, as an event list or an animation event would make it.
  box.manager->Invoke("ThrowCorns", 0);
  world.RunFor(0.4, kDt);
  EXPECT_EQ(box.Shown(), 0);
  world.RunFor(1, kDt);
  EXPECT_EQ(box.Shown(), 2);
  EXPECT_TRUE(world.faults.empty()) << world.FaultText();
}

TEST(BigContainerManager, EdgesOfTheScene) {
  struct Case {
    const char* name;
    int corns;
    int paths;
    bool walker;
    int faults;
    int shown;
  };
  for (const Case& c :
       {Case{"no corns: done at once", 0, 2, true, 0, 0}, Case{"no paths", 2, 0, true, 1, 0},
        Case{"a corn without a spline walker", 2, 1, false, 1, 0}}) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    Container box(world, c.corns, c.paths, 0.1f);
    if (!c.walker) {
      for (SplineWalker* w : box.walkers) world.scene->Destroy(*w);
    }
    world.RunFor(1, kDt);
    EXPECT_EQ(static_cast<int>(world.faults.size()), c.faults) << world.FaultText();
    int shown = 0;
    for (auto& corn : box.manager->corns) shown += corn->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
}  // namespace sc::test
