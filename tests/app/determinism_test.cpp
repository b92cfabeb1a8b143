// The same scene, script, seed and frame time give the same trace, byte for byte: every
// scenario runs twice through the real binary and the two traces are compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app_fixture.h"

namespace sc::test {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Determinism, EveryScenarioGivesTheSameTraceTwice) {
  namespace fs = std::filesystem;
  FileFolder folder;
  int scenarios = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(SC_SOURCE_DIR) / "tests/scenarios")) {
    std::string scene = entry.path().string();
    const std::string suffix = ".scene.json";
    if (scene.size() < suffix.size() ||
        scene.compare(scene.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    std::string script = scene.substr(0, scene.size() - suffix.size()) + ".script.json";
    if (!fs::exists(script)) continue;
    ++scenarios;
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
      std::string trace = folder.Path("run" + std::to_string(run) + ".jsonl");
      RunResult r = RunBinary(folder, "run " + scene + " --script " + script + " --trace " + trace +
                                          " --settings :memory:");
      EXPECT_EQ(r.status, 0) << scene << "\n" << r.messages;
      traces[run] = ReadAll(trace);
    }
    EXPECT_NE(traces[0].find("{\"summary\":"), std::string::npos) << scene;
    EXPECT_TRUE(traces[0] == traces[1]) << scene << ": the two traces differ";
  }
  EXPECT_GE(scenarios, 4);
}

}  // namespace
}  // namespace sc::test
