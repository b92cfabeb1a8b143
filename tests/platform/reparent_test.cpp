// Re-parenting at run time: a parentless object is one of the scene's roots, and the new parent
// decides whether the moved subtree is live.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files/registry.h"
#include "platform/files/scene_path.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

// Counts its own OnEnable and OnDisable.
class Liveness : public Component {
 public:
  int enables = 0, disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

void RegisterLiveness(Registry& r) { r.Component<Liveness>("Liveness"); }

bool IsRoot(Scene& scene, const GameObject& o) {
  const auto& roots = scene.roots();
  return std::find(roots.begin(), roots.end(), &o) != roots.end();
}

TEST(Reparent, ADetachedObjectIsARootUntilItGetsAParentAgain) {
  EngineWorld world;
  GameObject& carrier = world.Object("Carrier");
  GameObject& load = world.Object("Load", &carrier);
  world.Step();
  load.transform().SetParent(nullptr);
  EXPECT_TRUE(IsRoot(*world.scene, load));
  std::string error;
  EXPECT_EQ(FindObject(*world.scene, "Load", nullptr, &error), &load) << error;

  load.transform().SetParent(&carrier.transform());
  EXPECT_FALSE(IsRoot(*world.scene, load));
  EXPECT_EQ(FindObject(*world.scene, "Carrier/Load", nullptr, &error), &load) << error;
  // Tearing the scene down must meet the object once, through its parent.
}

TEST(Reparent, ADetachedObjectGoesWithTheSceneOnALoad) {
  EngineWorld world;
  GameObject& carrier = world.Object("Carrier");
  Ref<GameObject> load(world.Object("Load", &carrier));
  world.Step();
  load->transform().SetParent(nullptr);
  world.scene->UnloadForSceneChange();
  EXPECT_FALSE(load);
}

TEST(Reparent, TheNewParentDecidesWhetherTheSubtreeIsLive) {
  EngineWorld world(&RegisterLiveness);
  GameObject& shown = world.Object("Shown");
  GameObject& hidden = world.Object("Hidden");
  hidden.SetActive(false);
  GameObject& load = world.Object("Load", &shown);
  auto& live = world.Add<Liveness>(load);
  world.Step();
  ASSERT_EQ(live.enables, 1);

  load.transform().SetParent(&hidden.transform());
  EXPECT_FALSE(load.activeInHierarchy());
  EXPECT_EQ(live.disables, 1);
  load.transform().SetParent(nullptr);
  EXPECT_TRUE(load.activeInHierarchy());
  EXPECT_EQ(live.enables, 2);
  load.SetActive(false);
  load.transform().SetParent(&shown.transform());
  EXPECT_FALSE(load.activeInHierarchy());
  EXPECT_EQ(live.enables, 2);
}

}  // namespace
}  // namespace sc::test
