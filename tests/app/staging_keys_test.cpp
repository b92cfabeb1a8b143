// The autopilot's staging keys: only harvest time moves their schedule on; and what the watch
// counts of the staging: demands that pop out by themselves, not those a key hid at full size.
#include <gtest/gtest.h>

#include <vector>

#include "autopilot/autopilot_keys.h"
#include "autopilot/staging_watch.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/transform.h"
#include "stations/customer_cenimatic_manager.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 0.1;

// Frames in which the key show pressed something, with the harvesting flag of each frame.
std::vector<int> PressFrames(const std::vector<bool>& harvesting) {
  TestWorld world;
  KeyShow keys;
  std::vector<int> frames;
  for (size_t k = 0; k < harvesting.size(); ++k) {
    world.scene->input().BeginFrame();
    size_t before = keys.pressed();
    keys.BeforeFrame(*world.scene, harvesting[k]);
    if (keys.pressed() > before) frames.push_back(static_cast<int>(k));
    world.scene->Frame(kDt);
  }
  return frames;
}

TEST(StagingKeys, OnlyHarvestTimeCounts) {
  // All harvest: the first key after 1 s, the second after 2 s, the quick second Q after 2.1 s.
  std::vector<bool> always(40, true);
  std::vector<int> first = PressFrames(always);
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[0], 10);
  EXPECT_EQ(first[1], 20);
  EXPECT_EQ(first[2], 21);
  // Half a second away from the fields before the first key: it comes 5 frames later.
  std::vector<bool> away(40, true);
  for (int k = 3; k < 8; ++k) away[k] = false;
  std::vector<int> later = PressFrames(away);
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later[0], 15);
  EXPECT_TRUE(PressFrames(std::vector<bool>(40, false)).empty());
}

TEST(StagingWatchCounts, ADemandHiddenByAKeyHasNotPoppedOut) {
  TestWorld world;
  auto& staging = world.AddTo<CustomerCenimaticManager>("Staging");
  for (int i = 0; i < 3; ++i) {
    GameObject& e = world.Object("Emoji" + std::to_string(i));
    staging.emojis.push_back(Ref<GameObject>(e));
    GameObject& d = world.Object("Demand" + std::to_string(i));
    d.transform().SetLocalScale(Vec3::Zero());
    d.SetActive(false);
    staging.demand.push_back(Ref<GameObject>(d));
  }
  staging.popTime = 0.2f;
  StagingWatch watch;
  for (GameObject* root : world.scene->roots()) watch.Find(*root);
  ASSERT_TRUE(watch.any());
  auto frame = [&](std::vector<Key> keys) {
    world.scene->input().BeginFrame();
    for (Key k : keys) world.scene->input().Press(k);
    world.scene->Frame(kDt);
    watch.Observe();
  };
  frame({Key::Keypad1});
  for (int i = 0; i < 10; ++i) frame({});
  frame({Key::Alpha1});  // hidden at full size
  EXPECT_EQ(watch.counts().demandsShown, 1);
  EXPECT_EQ(watch.counts().demandsPopped, 0);
  frame({Key::Keypad2});
  for (int i = 0; i < 60; ++i) frame({});  // its pop-out, 5 s later
  EXPECT_EQ(watch.counts().demandsShown, 2);
  EXPECT_EQ(watch.counts().demandsPopped, 1);
}

}  // namespace
}  // namespace sc::test
