// One catalogue for the whole run: it survives scene loads, a later one removes its own object,
// and the SDK, once ready, hears only what is sent from then on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics_fixture.h"

namespace sc::test {
namespace {

using Lines = std::vector<std::string>;

TEST(AnalyticsLifetime, LaterCatalogueRemovesItsOwnObjectAndAsksTheSdkAgain) {
  TestWorld world;
  world.ProvideAnalytics();
  Ref<AnalyticEvents> first(world.AddTo<AnalyticEvents>("Analytics"));
  Ref<GameObject> firstObject(first->gameObject());
  world.Begin();
  EXPECT_EQ(AnalyticEvents::Instance(*world.scene), first);
  EXPECT_EQ(world.analytics->init_requests(), 1);

  // The scene is loaded again: its own copy of the catalogue comes with it.
  world.scene->UnloadForSceneChange();
  ASSERT_TRUE(firstObject) << "the first catalogue did not survive the scene load";
  Ref<GameObject> againObject(world.AddTo<AnalyticEvents>("Analytics").gameObject());
  EXPECT_EQ(world.analytics->init_requests(), 2);
  world.Step();

  EXPECT_FALSE(againObject);
  EXPECT_TRUE(firstObject);
  EXPECT_EQ(AnalyticEvents::Instance(*world.scene), first);
  EXPECT_EQ(world.FaultText(), "");
}

TEST(AnalyticsLifetime, CatalogueAfterTheFirstWasDestroyedTakesOver) {
  TestWorld world;
  world.ProvideAnalytics();
  auto& first = world.AddTo<AnalyticEvents>("Analytics");
  world.Begin();
  world.scene->Destroy(first.gameObject());
  world.Step();
  EXPECT_FALSE(AnalyticEvents::Instance(*world.scene));

  auto& next = world.AddTo<AnalyticEvents>("Analytics");
  Ref<GameObject> nextObject(next.gameObject());
  world.Step();
  EXPECT_TRUE(nextObject);
  EXPECT_EQ(AnalyticEvents::Instance(*world.scene).get(), &next);
}

// Dropped, not queued: events from before the SDK was ready never reach it.
TEST(AnalyticsLifetime, SocialEventsBeforeTheSdkIsReadyAreLost) {
  TestWorld world(SceneSettings{.socialSdkInitDelay = 0.5});
  world.ProvideAnalytics();
  auto& events = world.AddTo<AnalyticEvents>("Analytics");
  world.Begin();
  events.LogApp_LaunchEvent();
  events.LogLevel_achievedEvent(10);
  EXPECT_EQ(SentLines(*world.analytics),
            (Lines{R"(engine "app_launch")", R"(engine "level_achieved" {"level":10})"}));

  world.RunFor(0.6);
  events.LogApp_InstallEvent();
  EXPECT_EQ(SentLines(*world.analytics),
            (Lines{R"(social "app_install")", R"(engine "app_install")"}));
}

// The cloud service is never connected, so its wait reports "False" every tenth of a second.
TEST(AnalyticsLifetime, RemoteConfigWaitReportsTheCloudFlag) {
  TestWorld world;
  world.ProvideAnalytics();
  auto& events = world.AddTo<AnalyticEvents>("Analytics");
  world.Begin();
  events.StartCoroutine(events.InitializeRemoteConfig());
  world.RunFor(0.35, 0.05);
  const Lines log = world.scene->log().Take();
  ASSERT_GE(log.size(), 3u);
  for (const std::string& line : log) EXPECT_EQ(line, "_isCloudInitialized    False");
  EXPECT_TRUE(SentLines(*world.analytics).empty());
}

}  // namespace
}  // namespace sc::test
