// The once-only events across runs that share a settings file, per placement, and when the
// store refuses the write; and what happens when the scene lends no back-end or store.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics_fixture.h"
#include "platform/files/registry.h"
#include "platform/files/value_context.h"
#include "platform/view/ui.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sc_analytics_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path = (folder_ / "settings.db").string();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  AnalyticsOptions On() const { return {.settingsPath = path}; }

  std::string path;

 private:
  fs::path folder_;
};

TEST_F(SettingsFile, SecondRunSendsTheOnceOnlyEventsNoMore) {
  {
    AnalyticsWorld first(On());
    first.events->Log_Tutorial_Started_getEvent("farm");
    first.events->Log_world_join_getEvent("juice");
    EXPECT_EQ(first.Sent(), (Lines{R"(social "log_tutorial_started" {"placement":"farm"})",
                                   R"(engine "log_tutorial_started")",
                                   R"(social "log_scene_join_getEvent" {"placement":"juice"})",
                                   R"(engine "log_scene_join_getEvent" {"placement":"juice"})"}));
    EXPECT_EQ(first.Log(), Lines{"log_scene_join_getEvent    juice"});
  }
  AnalyticsWorld second(On());
  second.events->Log_Tutorial_Started_getEvent("farm");
  second.events->Log_Tutorial_Started_getEvent("other");  // the key ignores the placement
  second.events->Log_world_join_getEvent("juice");
  EXPECT_TRUE(second.Sent().empty());
  EXPECT_TRUE(second.Log().empty());
  second.events->Log_world_join_getEvent("popcorn");
  EXPECT_EQ(second.Sent(), (Lines{R"(social "log_scene_join_getEvent" {"placement":"popcorn"})",
                                  R"(engine "log_scene_join_getEvent" {"placement":"popcorn"})"}));
  EXPECT_EQ(second.Log(), Lines{"log_scene_join_getEvent    popcorn"});
}

// The keys are written whatever the back-ends did with the event: a run in the editor with the
// SDK not ready sends nothing anywhere, and still uses up the once.
TEST_F(SettingsFile, EditorRunWithTheSdkDownStillCountsAsTheOnce) {
  {
    AnalyticsWorld editor({.editor = true, .sdkReady = false, .settingsPath = path});
    editor.events->Log_Tutorial_Started_getEvent("farm");
    editor.events->Log_world_join_getEvent("juice");
    EXPECT_TRUE(editor.Sent().empty());
    EXPECT_EQ(editor.Log(), Lines{"log_scene_join_getEvent    juice"});
  }
  AnalyticsWorld player(On());
  player.events->Log_Tutorial_Started_getEvent("farm");
  player.events->Log_world_join_getEvent("juice");
  EXPECT_TRUE(player.Sent().empty());
}

TEST(AnalyticsOnceOnly, ScenesJoinOncePerPlacement) {
  AnalyticsWorld w;
  for (const char* placement : {"juice", "juice", "Juice", "juice "}) {
    w.events->Log_world_join_getEvent(placement);
  }
  EXPECT_EQ(w.Log(), (Lines{"log_scene_join_getEvent    juice", "log_scene_join_getEvent    Juice",
                            "log_scene_join_getEvent    juice "}));
  EXPECT_EQ(w.Sent().size(), 6u);
  // A missing placement and an empty one share the bare key.
  w.events->Log_world_join_getEvent(std::nullopt);
  w.events->Log_world_join_getEvent("");
  EXPECT_EQ(w.Log(), Lines{"log_scene_join_getEvent    "});
  EXPECT_EQ(w.Sent().size(), 2u);
  EXPECT_EQ(w.Stored("log_scene_join_getEvent"), 1);
}

TEST(AnalyticsOnceOnly, KeysSetBeforeTheRunAreHonoured) {
  AnalyticsWorld w;
  w.world.settingsStore->SetInt("TutorialStarted", 7);
  w.world.settingsStore->SetInt("log_scene_join_getEventbarn", -1);
  w.events->Log_Tutorial_Started_getEvent("farm");
  w.events->Log_world_join_getEvent("barn");
  EXPECT_TRUE(w.Sent().empty());
  EXPECT_TRUE(w.Log().empty());
  EXPECT_EQ(w.Stored("TutorialStarted"), 7);  // not rewritten
}

// A write the store refuses surfaces as a fault of the button that sent it, and the event is
// not marked as sent, so the next press tries again.
TEST_F(SettingsFile, RefusedWriteIsReportedAndTheOnceIsNotUsedUp) {
  AnalyticsWorld w(On());
  std::string error;
  w.world.settingsStore = SettingsStore::Open(path, &error, 20);
  ASSERT_NE(w.world.settingsStore, nullptr) << error;
  w.world.scene->Provide<SettingsStore>(w.world.settingsStore.get());

  auto& button = w.world.AddTo<Button>("TutorialButton");
  const OpInfo* op = w.world.registry.FindOp(w.events->type(), "Log_Tutorial_Started_getEvent");
  ASSERT_NE(op, nullptr);
  SceneValueContext argument(*w.world.scene);
  button.onClick.entries().push_back({w.events->handle(), false, "Log_Tutorial_Started_getEvent",
                                      op, std::nullopt, op->bind(Json("farm"), argument)});

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  button.Click();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  w.world.Collect();
  ASSERT_EQ(w.world.faults.size(), 1u);
  EXPECT_THAT(w.world.faults[0].message, HasSubstr(path));
  EXPECT_EQ(w.world.faults[0].component, "AnalyticEvents");
  EXPECT_EQ(w.Stored("TutorialStarted"), 0);
  EXPECT_EQ(w.Sent().size(), 2u);

  button.Click();
  EXPECT_EQ(w.Sent().size(), 2u);
  EXPECT_EQ(w.Stored("TutorialStarted"), 1);
}

// ---- Services the scene did not lend

TEST(AnalyticsServices, MissingBackEndIsAFaultAndNothingIsHalfSent) {
  TestWorld world;
  AnalyticsRecorder engineOnly([] { return 0.0; }, 0);
  world.scene->Provide<EngineAnalytics>(&engineOnly);
  auto& events = world.AddTo<AnalyticEvents>("Analytics");
  world.Begin();
  world.Collect();
  ASSERT_EQ(world.faults.size(), 1u);  // Awake could not ask the SDK to initialise
  EXPECT_THAT(world.faults[0].message, HasSubstr("social SDK"));
  EXPECT_EQ(AnalyticEvents::Instance(*world.scene).get(), &events);

  EXPECT_THROW(events.LogApp_LaunchEvent(), SceneFault);
  EXPECT_THROW(events.LogLevel_achievedEvent(10), SceneFault);
  EXPECT_TRUE(SentLines(engineOnly).empty());
  EXPECT_TRUE(world.scene->log().lines().empty());
}

TEST(AnalyticsServices, MissingSettingsStoreIsAFaultBeforeAnythingIsSent) {
  TestWorld world;
  AnalyticsRecorder recorder([] { return 0.0; }, 0);
  world.scene->Provide<EngineAnalytics>(&recorder);
  world.scene->Provide<SocialSdk>(&recorder);
  auto& events = world.AddTo<AnalyticEvents>("Analytics");
  world.Begin();
  try {
    events.Log_world_join_getEvent("juice");
    ADD_FAILURE() << "a join without a settings store went through";
  } catch (const SceneFault& e) {
    EXPECT_THAT(e.what(), HasSubstr("settings store"));
  }
  EXPECT_THROW(events.Log_Tutorial_Started_getEvent("farm"), SceneFault);
  EXPECT_TRUE(SentLines(recorder).empty());
  events.LogApp_LaunchEvent();  // the rest of the catalogue needs no store
  EXPECT_EQ(SentLines(recorder), (Lines{R"(social "app_launch")", R"(engine "app_launch")"}));
}

}  // namespace
}  // namespace sc::test
