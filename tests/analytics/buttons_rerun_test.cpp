// The analytics buttons scene run twice by the real binary on one settings file, as a player
// who starts the game again: the once-only events stay sent, everything else goes out again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_fixture.h"

namespace sc::test {
namespace {

const std::string kScenarios = std::string(SC_SOURCE_DIR) + "/tests/scenarios/";
const std::string kScene = kScenarios + "analytics_buttons.scene.json";

// Presses after the SDK is ready (0.5 s), so each press shows on both back-ends.
const char* kPresses = R"({ "dt": 0.05, "duration": 1, "steps": [
    { "at": 0.7, "click": "Canvas/TutorialButton" },
    { "at": 0.7, "click": "Canvas/JoinButton" },
    { "at": 0.7, "click": "Canvas/LaunchButton" } ] })";

int Count(const RunResult& run, const std::string& fragment) {
  int n = 0;
  for (const std::string& line : run.trace) n += line.find(fragment) != std::string::npos;
  return n;
}

class ButtonsRerun : public ::testing::Test {
 protected:
  RunResult Run(const std::string& script) {
    std::string trace = folder.Path("run" + std::to_string(runs++) + ".trace.jsonl");
    RunResult r = RunBinary(folder, "run " + kScene + " --script " + script + " --settings " +
                                        settings + " --trace " + trace);
    r.trace = ReadLines(trace);
    return r;
  }

  FileFolder folder;
  std::string settings = folder.Path("settings.db");
  std::string presses = folder.Write("presses.json", kPresses);
  int runs = 0;
};

TEST_F(ButtonsRerun, TheOnceOnlyEventsGoOutInTheFirstRunOnly) {
  RunResult first = Run(presses);
  ASSERT_EQ(first.status, 0) << first.messages;
  EXPECT_EQ(Count(first, R"("event":"log_tutorial_started")"), 2) << first.TraceText();
  EXPECT_EQ(Count(first, R"("event":"log_scene_join_getEvent")"), 2);
  EXPECT_EQ(Count(first, R"("log":"log_scene_join_getEvent    juice")"), 1);

  RunResult second = Run(presses);
  ASSERT_EQ(second.status, 0) << second.messages;
  EXPECT_EQ(Count(second, R"("event":"log_tutorial_started")"), 0) << second.TraceText();
  EXPECT_EQ(Count(second, R"("event":"log_scene_join_getEvent")"), 0);
  EXPECT_EQ(Count(second, R"("log":)"), 0);
  EXPECT_EQ(Count(second, R"("event":"app_launch")"), 2);  // not once-only: sent again
}

// The scenario's own script (scene join per placement, then the scene loaded again) leaves its
// keys in the file, so a later run of the same buttons sends neither placement.
TEST_F(ButtonsRerun, TheScenarioScriptThenAnotherRunOnTheSameFile) {
  RunResult scenario = Run(kScenarios + "analytics_buttons.script.json");
  ASSERT_EQ(scenario.status, 0) << scenario.messages << scenario.TraceText();

  const std::string again = folder.Write("again.json", R"({ "dt": 0.05, "duration": 1.5, "steps": [
      { "at": 0.7, "click": "Canvas/JoinButton" },
      { "at": 0.7, "click": "Canvas/TutorialButton" },
      { "at": 0.8, "expect": "settings:log_scene_join_getEventjuice", "equals": 1 },
      { "at": 0.8, "expect": "settings:log_scene_join_getEventpopcorn", "equals": 1 },
      { "at": 0.8, "expect": "settings:TutorialStarted", "equals": 1 },
      { "at": 0.9, "loadScene": ")" + kScenarios + R"(analytics_buttons_again.json" },
      { "at": 1.2, "click": "Canvas/PopcornJoinButton" } ] })");
  RunResult rerun = Run(again);
  ASSERT_EQ(rerun.status, 0) << rerun.messages << rerun.TraceText();
  EXPECT_EQ(Count(rerun, R"("event":"log_scene_join_getEvent")"), 0) << rerun.TraceText();
  EXPECT_EQ(Count(rerun, R"("event":"log_tutorial_started")"), 0);
}

}  // namespace
}  // namespace sc::test
