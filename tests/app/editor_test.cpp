// `run --editor`: each component's editor-time set-up runs once after loading (so a field that
// gathers its crops in the editor has them before the first step), and the analytics editor
// flag is set (engine analytics stay silent in the editor).
#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"

namespace sc::test {
namespace {

struct EditorRow {
  const char* name;
  std::string scene;
  std::string script;
  std::string flags;
  int status;
};

TEST(EditorRun, SetUpStepsRunAndEngineAnalyticsStaySilent) {
  FileFolder folder;
  std::string field = std::string(SC_SOURCE_DIR) + "/tests/scenarios/field_regrowth.scene.json";
  std::string gathered = folder.Write("gathered.json", R"({"dt": 0.02, "duration": 0.1, "steps": [
      {"at": 0, "expect": "Field:FieldGrowManager.maxCounter", "equals": 3},
      {"at": 0, "expect": "Field:FieldGrowManager.growFields[0]._crops.count", "equals": 3}]})");
  std::string analytics = folder.Write("analytics.json", R"({"objects": [
      {"name": "Analytics", "components": [{"type": "AnalyticEvents"}]}]})");
  std::string editorFlag = folder.Write("flag.json", R"({"settings": {"isEditor": true},
      "objects": [{"name": "Analytics", "components": [{"type": "AnalyticEvents"}]}]})");
  auto launch = [&](int count) {
    return folder.Write("launch" + std::to_string(count) + ".json",
                        R"({"dt": 0.1, "duration": 0.5, "steps": [
      {"at": 0.1, "call": "Analytics:AnalyticEvents.LogApp_LaunchEvent"},
      {"at": 0.2, "expectTrace": {"analytics": "engine", "event": "app_launch"}, "count": )" +
                            std::to_string(count) + "}]}");
  };
  const EditorRow rows[] = {
      {"the field gathers its crops in the editor", field, gathered, "--editor", 0},
      {"and not outside it", field, gathered, "", 1},
      {"engine analytics are silent in the editor", analytics, launch(0), "--editor", 0},
      {"and heard outside it", analytics, launch(1), "", 0},
      {"the scene's isEditor setting silences them too", editorFlag, launch(0), "", 0},
  };
  for (const EditorRow& row : rows) {
    RunResult r = RunBinary(folder, "run " + row.scene + " --script " + row.script + " " +
                                        row.flags + " --settings :memory: --trace -");
    EXPECT_EQ(r.status, row.status) << row.name << "\n" << r.messages << r.TraceText();
  }
}

}  // namespace
}  // namespace sc::test
