// A hierarchy as deep as the scene holds objects: every walk of a subtree (waking, switching
// off and on, copying, destroying, world values, paths) keeps its own stack, so a chain of
// objects each under the last runs like any other tree, in the same order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "probe.h"

namespace sc::test {
namespace {

using ::testing::ElementsAre;

constexpr int kDepth = static_cast<int>(Scene::kMaxObjects);

// A chain of `depth` objects, each the only child of the last, with a probe at both ends.
struct Chain {
  GameObject* top = nullptr;
  GameObject* bottom = nullptr;
};

// The calls of a log that are not frame steps.
CallLog LifeCycleOnly(CallLog log) {
  std::erase_if(log, [](const std::string& call) {
    for (const char* step : {"Update", "Start"}) {
      if (call.find(step) != std::string::npos) return true;
    }
    return false;
  });
  return log;
}

Chain BuildChain(ProbeWorld& w, int depth) {
  Chain chain;
  chain.top = &w.Make("Top").gameObject();
  GameObject* at = chain.top;
  for (int i = 1; i < depth - 1; ++i) {
    at = &w.world.Object("Link", at);
    at->transform().SetLocalPosition({0, 1, 0});
  }
  chain.bottom = &w.Make("Bottom", at).gameObject();
  chain.bottom->transform().SetLocalPosition({0, 1, 0});
  return chain;
}

TEST(DeepChain, WakesSwitchesCopiesAndDestroysAChainAsDeepAsTheSceneHolds) {
  ProbeWorld w;
  Chain chain = BuildChain(w, kDepth);
  ASSERT_EQ(w.scene().objectCount(), Scene::kMaxObjects);
  w.world.Step(1);
  EXPECT_THAT(w.Take(), ElementsAre("Top.Awake", "Bottom.Awake", "Top.OnEnable", "Bottom.OnEnable",
                                    "Top.Start", "Bottom.Start", "Top.Update", "Bottom.Update",
                                    "Top.LateUpdate", "Bottom.LateUpdate"));
  EXPECT_FLOAT_EQ(chain.bottom->transform().position().y, static_cast<float>(kDepth - 1));
  std::string path = chain.bottom->Path();
  EXPECT_EQ(path.substr(0, 9), "Top/Link/");
  EXPECT_EQ(path.size(), 3 + 5 * static_cast<size_t>(kDepth - 2) + 7);

  chain.top->SetActive(false);
  EXPECT_THAT(w.Take(), ElementsAre("Top.OnDisable", "Bottom.OnDisable"));
  EXPECT_FALSE(chain.bottom->activeInHierarchy());
  chain.top->SetActive(true);
  EXPECT_THAT(w.Take(), ElementsAre("Top.OnEnable", "Bottom.OnEnable"));
  // Moving the top moves the bottom: every world value below it is stale.
  chain.top->transform().SetPosition({5, 0, 0});
  EXPECT_FLOAT_EQ(chain.bottom->transform().position().x, 5.0f);

  // Half the chain goes, and the other half is copied in its room, under itself.
  GameObject* middle = chain.bottom;
  for (int i = 1; i < kDepth / 2; ++i) middle = &middle->transform().parent()->gameObject();
  w.scene().Destroy(*middle);
  w.world.Step(1);
  EXPECT_THAT(LifeCycleOnly(w.Take()), ElementsAre("Bottom.OnDisable", "Bottom.OnDestroy"));
  ASSERT_EQ(w.scene().objectCount(), static_cast<size_t>(kDepth / 2));
  GameObject* end = chain.top;
  while (end->transform().childCount() > 0) end = &end->transform().GetChild(0).gameObject();
  GameObject& copy = w.scene().Instantiate(*chain.top, &end->transform());
  EXPECT_EQ(w.scene().objectCount(), Scene::kMaxObjects);
  EXPECT_THAT(w.Take(), ElementsAre("Top.Awake", "Top.OnEnable"));
  EXPECT_FLOAT_EQ(copy.transform().position().y, static_cast<float>(kDepth / 2 - 1));
  EXPECT_TRUE(w.world.faults.empty()) << w.world.FaultText();

  w.scene().Destroy(*chain.top);
  w.world.Step(1);
  EXPECT_THAT(LifeCycleOnly(w.Take()),
              ElementsAre("Top.OnDisable", "Top.OnDisable", "Top.OnDestroy", "Top.OnDestroy"));
  EXPECT_EQ(w.scene().objectCount(), 0u);
}

// The order a deep walk keeps is the order a shallow one had: siblings in turn, each with its
// own subtree first, the children read afresh as the walk reaches them.
TEST(DeepChain, WalksVisitEachSubtreeBeforeTheNextSibling) {
  ProbeWorld w;
  GameObject& root = w.Make("A").gameObject();
  GameObject& b = w.Make("B", &root).gameObject();
  w.Make("C", &b);
  Probe& e = w.Make("E", &b);
  GameObject& d = w.Make("D", &root).gameObject();
  bool moved = false;
  e.hook = [&](Probe& self, std::string_view call) {
    if (call == "Awake" && !std::exchange(moved, true)) d.transform().SetParent(&self.transform());
  };
  w.world.Begin();
  EXPECT_THAT(w.Take(),
              ElementsAre("A.Awake", "B.Awake", "C.Awake", "E.Awake", "D.Awake", "A.OnEnable",
                          "B.OnEnable", "C.OnEnable", "E.OnEnable", "D.OnEnable"));
  GameObject& copy = w.scene().Instantiate(root);
  EXPECT_THAT(w.Take(),
              ElementsAre("A.Awake", "B.Awake", "C.Awake", "E.Awake", "D.Awake", "A.OnEnable",
                          "B.OnEnable", "C.OnEnable", "E.OnEnable", "D.OnEnable"));
  w.scene().Destroy(copy);
  w.world.Step(1);
  EXPECT_THAT(
      LifeCycleOnly(w.Take()),
      ElementsAre("A.OnDisable", "B.OnDisable", "C.OnDisable", "E.OnDisable", "D.OnDisable",
                  "D.OnDestroy", "E.OnDestroy", "C.OnDestroy", "B.OnDestroy", "A.OnDestroy"));
}

}  // namespace
}  // namespace sc::test
