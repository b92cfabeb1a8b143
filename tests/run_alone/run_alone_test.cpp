// The runner on its own: this program links the run library and the engine, no game (CMake
// links every object of the run library, so one that needed a game symbol would fail the link).
// The runner then knows exactly the components of the registry it is given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/files/engine_types.h"
#include "platform/files/registry.h"
#include "run/reference.h"
#include "run/runner.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

// A component of this test's own: the runner reaches it by name through the registry alone.
class Tally : public Component {
 public:
  int count = 0;
  void Add() { ++count; }
};

const Registry& EngineAndTally() {
  static const Registry registry = [] {
    Registry r;
    RegisterEngineTypes(r);
    r.Component<Tally>("Tally")
        .Describe("Counts the calls of Add.")
        .Field("count", &Tally::count)
        .Op("Add", &Tally::Add);
    return r;
  }();
  return registry;
}

struct Outcome {
  int status = -1;
  std::string messages;
  std::string trace;
};

// Writes the scene and the script into a fresh folder and runs them in this process.
Outcome RunFiles(const std::string& scene, const std::string& script) {
  fs::path dir =
      fs::temp_directory_path() / ("sugarcorn_run_alone_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  RunOptions options;
  options.scene = (dir / "run.scene.json").string();
  options.script = (dir / "run.script.json").string();
  options.trace = (dir / "run.trace.jsonl").string();
  options.settings = ":memory:";
  std::ofstream(options.scene) << scene;
  std::ofstream(options.script) << script;
  std::ostringstream messages;
  Outcome run;
  {
    Runner runner(EngineAndTally(), options, messages);
    run.status = runner.Run();
  }
  run.messages = messages.str();
  std::ifstream in(options.trace);
  std::stringstream text;
  text << in.rdbuf();
  run.trace = text.str();
  fs::remove_all(dir);
  return run;
}

constexpr const char* kTallyScene = R"({"objects": [
  {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "cube"}, {"type": "Tally"}]}
]})";

TEST(RunAlone, ARegisteredComponentIsCalledSetAndReadByName) {
  Outcome run = RunFiles(kTallyScene, R"({"dt": 0.5, "duration": 2, "steps": [
    {"at": 0.5, "call": "Box:Tally.Add"},
    {"at": 0.5, "call": "Box:Tally.Add"},
    {"at": 1, "query": "Box:Tally.count"},
    {"at": 1, "expect": "Box:Tally.count", "equals": 2},
    {"at": 1, "set": "Box.position", "value": [1, 2, 3]},
    {"at": 1.5, "expect": "Box.position", "near": [1, 2, 3], "tolerance": 1e-6},
    {"at": 1.5, "expect": "Box:MeshRenderer.enabled", "equals": true}
  ]})");
  EXPECT_EQ(run.status, 0) << run.messages;
  EXPECT_NE(run.trace.find(R"("query":"Box:Tally.count","value":2)"), std::string::npos)
      << run.trace;
  EXPECT_NE(run.trace.find(R"("expectationsFailed":0)"), std::string::npos) << run.trace;
}

TEST(RunAlone, AFailedExpectationOnTheTestsComponentFailsTheRun) {
  Outcome run = RunFiles(kTallyScene, R"({"dt": 0.5, "duration": 1, "steps": [
    {"at": 0.5, "expect": "Box:Tally.count", "equals": 1}
  ]})");
  EXPECT_EQ(run.status, 1) << run.messages;
  EXPECT_NE(run.trace.find(R"("expectationsFailed":1)"), std::string::npos) << run.trace;
}

// What the registry was not given is unknown, in the scene and in the script, whatever the
// game would register under that name.
TEST(RunAlone, NamesTheRegistryLacksAreBadInput) {
  struct Case {
    const char* what;
    std::string scene;
    std::string script;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a game component in the scene",
       R"({"objects": [{"name": "Zone", "components": [{"type": "SimpleTriggerHandler"}]}]})",
       R"({"duration": 1, "steps": []})", "unknown component type \"SimpleTriggerHandler\""},
      {"a game component in a script's call", kTallyScene,
       R"({"duration": 1, "steps": [{"at": 0, "call": "Box:GameManager.MoveCamera"}]})",
       "GameManager"},
  };
  for (const Case& c : cases) {
    Outcome run = RunFiles(c.scene, c.script);
    EXPECT_EQ(run.status, 2) << c.what << "\n" << run.messages;
    EXPECT_NE(run.messages.find(c.message), std::string::npos) << c.what << "\n" << run.messages;
  }
}

TEST(RunAlone, TheReferenceDescribesWhatTheRegistryHolds) {
  std::ostringstream out, err;
  ASSERT_TRUE(DescribeType(EngineAndTally(), "Tally", out, err)) << err.str();
  EXPECT_NE(out.str().find("count"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Add"), std::string::npos) << out.str();
  EXPECT_FALSE(DescribeType(EngineAndTally(), "SimpleTriggerHandler", out, err));
  std::string page = ComponentsPage(EngineAndTally());
  EXPECT_NE(page.find("Tally"), std::string::npos);
  EXPECT_EQ(page.find("SimpleTriggerHandler"), std::string::npos);
}

}  // namespace
}  // namespace sc::test
