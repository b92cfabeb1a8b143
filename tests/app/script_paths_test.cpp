// Script paths against the scene before the first frame: a name no object of the file has is
// a typo, bad input with its line and column and the names that are there, whatever the step;
// a path that is right but leads nowhere at its time still reads null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "game_types.h"

namespace sc::test {
namespace {

const char* kScene = R"({"templates": [{"name": "Pickup", "children": [{"name": "Body"}]}],
  "objects": [
  {"name": "Box", "components": [{"type": "TextLabel", "text": "0"}]},
  {"name": "Canvas", "children": [{"name": "Back", "components": [{"type": "Button"}]}]}]})";

std::string Steps(const std::string& step) {
  return "{\"dt\": 0.1, \"duration\": 0.5, \"steps\": [\n  " + step + "]}";
}

struct Row {
  const char* name;
  const char* step;
  std::vector<const char*> words;  // in what the run says; none for a path that may be right
};

const Row kRows[] = {
    {"watch",
     R"({"at": 0, "watch": "Bx.active"})",
     {"run.script.json:2:22: steps[0].watch: Bx: no object named \"Bx\"; did you mean \"Box\"?"}},
    {"query",
     R"({"at": 0, "query": "Canvas/Bak:Button.enabled"})",
     {":2:22: steps[0].query: Canvas/Bak: no object named \"Bak\"; did you mean \"Back\"?"}},
    {"expect",
     R"({"at": 0, "expect": "Canvass/Back.active", "equals": true})",
     {":2:23: steps[0].expect: Canvass: ", "did you mean \"Canvas\"?"}},
    {"set", R"({"at": 0, "set": "Boxx.active", "value": false})", {"steps[0].set: Boxx: "}},
    {"call", R"({"at": 0, "call": "Canvas/Bck:Button.Click"})", {"steps[0].call: Canvas/Bck: "}},
    {"click", R"({"at": 0, "click": "Canvas/back"})", {"steps[0].click: Canvas/back: "}},
    {"destroy", R"({"at": 0, "destroy": "Bux"})", {"steps[0].destroy: Bux: "}},
    {"a component the object lacks",
     R"({"at": 0, "query": "Box:Button.enabled"})",
     {"steps[0].query: Box has no Button (it has TextLabel)"}},
    {"a typo under a query's reference is the query's own",
     R"({"at": 0, "query": "{Bax:TextLabel.text}.active"})",
     {"steps[0].query: Bax: "}},
    // Right, but nothing there yet: they read null.
    {"a copy of a template", R"({"at": 0, "query": "Pickup/Body.active"})", {}},
    {"an index past the children", R"({"at": 0, "query": "Canvas/#3.active"})", {}},
    {"a namesake past the last", R"({"at": 0, "query": "Box[2].active"})", {}},
};

TEST(ScriptPaths, ATypoIsBadInputBeforeTheRunAndARightPathReadsOn) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    FileFolder folder;
    RunOptions strict;
    strict.strict = true;
    RunResult r = RunInProcess(GameRegistry(), folder, kScene, Steps(row.step), strict);
    if (row.words.empty()) {
      EXPECT_EQ(r.status, 0) << r.messages;
      continue;
    }
    EXPECT_EQ(r.status, 2) << r.messages;
    for (const char* w : row.words) EXPECT_NE(r.messages.find(w), std::string::npos) << r.messages;
    // Nothing ran: the trace holds no frame's line.
    EXPECT_FALSE(r.HasLine("\"frame\":1")) << r.TraceText();
  }
}

TEST(ScriptPaths, ValidateFindsThemBesideTheirScene) {
  FileFolder folder;
  std::string scene = folder.Write("s.json", kScene);
  std::string script = folder.Write("typo.json", Steps(R"({"at": 0, "watch": "Bx.active"})"));
  RunResult r = RunBinary(folder, "validate " + scene + " --script " + script);
  EXPECT_EQ(r.status, 2) << r.messages;
  EXPECT_NE(r.messages.find(script + ":2:22: steps[0].watch: Bx: no object named"),
            std::string::npos)
      << r.messages;
}

TEST(ScriptPaths, StepsAfterASceneChangeDriveTheOtherScene) {
  FileFolder folder;
  folder.Write("next.json", R"({"objects": [{"name": "Gate"}]})");
  RunResult r = RunInProcess(GameRegistry(), folder, kScene, R"({"dt": 0.1, "duration": 1,
    "steps": [{"at": 0.2, "loadScene": "next.json"},
              {"at": 0.5, "expect": "Gate.active", "equals": true}]})");
  EXPECT_EQ(r.status, 0) << r.messages;
}

}  // namespace
}  // namespace sc::test
