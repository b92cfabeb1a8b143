// Without a display the viewer says so and exits with status 2; play goes on headless with
// the autopilot and says why, and a record asked of a headless play is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/app_fixture.h"

namespace sc::test {
namespace {

class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
  }
  FileFolder folder;
};

TEST_F(NoDisplay, ViewSaysThereIsNone) {
  RunResult r = RunBinary(folder, "view scenes/farm.json --seconds 1");
  EXPECT_EQ(r.status, 2);
#ifdef SC_HAS_VIEWER
  EXPECT_NE(r.messages.find("sugarcorn view: no display"), std::string::npos) << r.messages;
#else
  EXPECT_NE(r.messages.find("this build has no viewer"), std::string::npos) << r.messages;
#endif
}

#ifdef SC_HAS_VIEWER
// Refused before any window is asked for: a record or a picture over a prefab file the scene
// includes would cost the designer that file.
TEST_F(NoDisplay, ViewWritesOverNoFileTheSceneIncludes) {
  const std::string kPrefab = R"({"templates": [{"name": "Crate"}]})";
  std::string prefab = folder.Write("crate.json", kPrefab);
  std::string level = folder.Write("level.json", R"({"include": ["crate.json"]})");
  for (const std::string& args : {"--record " + prefab, "--screenshot " + prefab + " --at 0"}) {
    SCOPED_TRACE(args);
    RunResult r = RunBinary(folder, "view " + level + " " + args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.messages.find("is one of the run's own files"), std::string::npos) << r.messages;
  }
  std::ifstream in(prefab);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kPrefab);
}
#endif

TEST_F(NoDisplay, PlayGoesHeadlessAndRecordsNothing) {
  std::string record = folder.Path("play.script.json");
  RunResult r = RunBinary(folder, "play --seconds 1 --record " + record);
  EXPECT_EQ(r.status, 1) << r.messages;  // a second is too short for the autopilot's goals
  EXPECT_NE(r.TraceText().find("no display, so the farm plays headless with the autopilot"),
            std::string::npos)
      << r.TraceText();
  EXPECT_NE(r.messages.find("nothing to record"), std::string::npos) << r.messages;
  EXPECT_FALSE(std::filesystem::exists(record));

  RunResult refused = RunBinary(folder, "play --headless --record " + record);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.messages.find("with --headless the autopilot plays"), std::string::npos)
      << refused.messages;
}

}  // namespace
}  // namespace sc::test
