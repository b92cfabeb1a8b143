// The autopilot on small scenes: what it reads from the real components decides where the
// joystick points; a scene it cannot play leaves the stick alone and says why. And where
// `play` looks for the bundled farm.
#include "autopilot/autopilot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "autopilot/play.h"
#include "game_types.h"
#include "platform/core/scene.h"

namespace sc::test {
namespace {

// A character at the origin and a sugarcane field of three crops; `crops` fills in each crop's
// position, scale and whether its collider is on.
std::string FieldScene(const std::string& crops) {
  // The field refers to Field/Crop, Field/Crop[1] and Field/Crop[2], so `crops` has to hold three
  // objects named Crop, separated by commas; with fewer, a reference would lead nowhere.
  return R"({"objects": [
    {"name": "GameManager", "components": [{"type": "GameManager",
      "PlayerLumberCraft": {"ref": "Player", "component": "PlayerLumberCraftSystem"},
      "_currentPlayer": {"ref": "Player", "component": "PlayerLumberCraftSystem"}}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "PlayerLumberCraftSystem", "col": {"ref": "Player/Tool", "component": "BoxCollider"}}],
      "children": [{"name": "Tool", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
    {"name": "Field", "components": [{"type": "FieldGrowManager", "maxCounter": 3, "growFields": [
      {"_crops": [{"ref": "Field/Crop"}, {"ref": "Field/Crop[1]"}, {"ref": "Field/Crop[2]"}],
       "timeArr": [0.1, 0.2, 0.3]}]}],
      "children": [)" +
         crops + "]}]}";
}

// Position and scale are pasted in as JSON text, such as "[0, 0, 3]". The CropTrigger part must
// keep this exact spelling, because WithCols finds it by text search.
std::string Crop(const std::string& position, const std::string& scale, bool colliderOn) {
  return R"({"name": "Crop", "position": )" + position + R"(, "scale": )" + scale +
         R"(, "components": [{"type": "CropTrigger", "_cropType": "SugarCane"},
            {"type": "BoxCollider", "isTrigger": true, "enabled": )" +
         (colliderOn ? "true" : "false") + "}]}";
}

// The crops' `col` fields point at their own colliders.
std::string WithCols(std::string scene) {
  // Each pass rewrites the first CropTrigger that is still plain. The new text goes on with a
  // comma where the old one closed its brace, so it no longer matches, and pass i lands on crop i.
  // With fewer than three crops find returns npos and replace throws.
  for (int i = 0; i < 3; ++i) {
    std::string from = R"({"type": "CropTrigger", "_cropType": "SugarCane"})";
    size_t at = scene.find(from);
    std::string to =
        R"({"type": "CropTrigger", "_cropType": "SugarCane", "col": {"ref": "Field/Crop[)" +
        std::to_string(i) + R"(]", "component": "BoxCollider"}, "objects": [{"ref": "Field"}]})";
    scene.replace(at, from.size(), to);
  }
  return scene;
}

// What is left of a run once it is over, held as values so that it outlives the runner and the
// pilot inside Play.
struct PilotRun {
  Vec2 stick;
  Autopilot::Phase phase;
  std::vector<std::string> problems;
  size_t faults = 0;
  bool goals = false;
};

// The given scene with the autopilot's hands on the joystick, for one frame or longer.
PilotRun Play(const FileFolder& folder, const std::string& scene, double seconds = 1.0 / 60) {
  RunOptions options;
  options.scene = folder.Write("pilot.scene.json", scene);
  options.settings = ":memory:";
  options.seconds = seconds;
  std::ostringstream messages;
  Runner runner(GameRegistry(), options, messages);
  Autopilot pilot;
  // Hooked in before the run starts, because the default run is a single frame and the pilot must
  // already have steered in it.
  runner.SetBeforeFrame([&](Scene& s, int64_t) { pilot.BeforeFrame(s); });
  // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a function returning
  // PilotRun cannot do.
  EXPECT_TRUE(runner.Start()) << messages.str();
  while (!runner.finished()) runner.Advance();
  // Taken before Finish, while the run's scene still holds the joystick as the pilot left it.
  PilotRun r{runner.scene()->input().joystick(), pilot.phase(), pilot.problems(), runner.faults(),
             pilot.goalsReached()};
  runner.Finish();
  return r;
}

TEST(Autopilot, WalksToTheNearestCropThatStillStands) {
  FileFolder folder;
  struct Row {
    const char* name;
    std::string crops;
    Vec2 wanted;
  };
  // The character stands at the origin with crops 3 ahead, 5 behind and 6 to the right, so the
  // wanted stick tells which one was picked. The third row mixes two ways of being gone, scale
  // zero with the collider on and full scale with it off; either alone must rule a crop out.
  const Row rows[] = {
      {"all standing: the nearest, ahead",
       Crop("[0, 0, 3]", "[1, 1, 1]", true) + "," + Crop("[0, 0, -5]", "[1, 1, 1]", true) + "," +
           Crop("[6, 0, 0]", "[1, 1, 1]", true),
       {0, 1}},
      {"the nearest is cut (collider off): the next, behind",
       Crop("[0, 0, 3]", "[1, 1, 1]", false) + "," + Crop("[0, 0, -5]", "[1, 1, 1]", true) + "," +
           Crop("[6, 0, 0]", "[1, 1, 1]", true),
       {0, -1}},
      {"the nearest two are gone (scaled to nothing, collider off): the last, to the right",
       Crop("[0, 0, 3]", "[0, 0, 0]", true) + "," + Crop("[0, 0, -5]", "[1, 1, 1]", false) + "," +
           Crop("[6, 0, 0]", "[1, 1, 1]", true),
       {1, 0}},
      {"none standing: the field grows back, the walker waits",
       Crop("[0, 0, 3]", "[0, 0, 0]", false) + "," + Crop("[0, 0, -5]", "[0, 0, 0]", false) + "," +
           Crop("[6, 0, 0]", "[0, 0, 0]", false),
       {0, 0}},
  };
  for (const Row& row : rows) {
    PilotRun r = Play(folder, WithCols(FieldScene(row.crops)));
    // Even with nothing standing the phase stays Harvest and no problem is noted: waiting for
    // regrowth is part of the plan.
    EXPECT_EQ(r.phase, Autopilot::Phase::Harvest) << row.name;
    EXPECT_NEAR(r.stick.x, row.wanted.x, 1e-4) << row.name;
    EXPECT_NEAR(r.stick.y, row.wanted.y, 1e-4) << row.name;
    EXPECT_TRUE(r.problems.empty()) << row.name;
    EXPECT_EQ(r.faults, 0u) << row.name;
  }
}

TEST(Autopilot, ASceneItCannotPlayLeavesTheStickAloneAndSaysWhy) {
  FileFolder folder;
  struct Row {
    const char* name;
    std::string scene;
    std::string why;
  };
  // Each scene gets one step further than the one before: no manager, a manager without a
  // character, then both but no field. The pilot must stop at the first thing it lacks, hence
  // exactly one problem per row.
  const Row rows[] = {
      {"no game manager", R"({"objects": [{"name": "Player"}]})", "no GameManager"},
      {"no character",
       R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})",
       "PlayerLumberCraft"},
      {"no field to harvest", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager",
          "PlayerLumberCraft": {"ref": "Player", "component": "PlayerLumberCraftSystem"}}]},
        {"name": "Player", "components": [{"type": "PlayerLumberCraftSystem"}]}]})",
       "no field"},
  };
  for (const Row& row : rows) {
    PilotRun r = Play(folder, row.scene);
    EXPECT_EQ(r.phase, Autopilot::Phase::Lost) << row.name;
    EXPECT_EQ(r.stick, (Vec2{0, 0})) << row.name;
    ASSERT_EQ(r.problems.size(), 1u) << row.name;
    EXPECT_NE(r.problems[0].find(row.why), std::string::npos) << row.name << ": " << r.problems[0];
  }
}

TEST(Autopilot, AHarvestThatCannotGoOnEndsThePlanWithAReason) {
  // The character has neither a mover nor a cutting animation: nothing is ever cut.
  FileFolder folder;
  std::string crops = Crop("[0, 0, 2]", "[1, 1, 1]", true) + "," +
                      Crop("[0, 0, 4]", "[1, 1, 1]", true) + "," +
                      Crop("[0, 0, 6]", "[1, 1, 1]", true);
  // The run is 32 s long to leave room for the 30 s without progress after which the pilot gives
  // up; a run shorter than that would end with the plan still open.
  PilotRun r = Play(folder, WithCols(FieldScene(crops)), 32);
  EXPECT_EQ(r.phase, Autopilot::Phase::Done);
  EXPECT_FALSE(r.goals);
  ASSERT_FALSE(r.problems.empty());
  EXPECT_NE(r.problems[0].find("no progress for 30 s"), std::string::npos) << r.problems[0];
  EXPECT_EQ(r.stick, (Vec2{0, 0}));
}

TEST(Autopilot, WatchesTheCornPeelerThroughButNotForEver) {
  std::ifstream in(std::string(SC_SOURCE_DIR) + "/scenes/farm.json");
  std::string farm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string raising = R"("timeToGoUp": 0.8)";
  size_t at = farm.find(raising);
  // The search needs the farm's exact spelling of this field. Should the scene file change it, the
  // test stops here and not in the replace below.
  ASSERT_NE(at, std::string::npos);
  // A peeler that takes its corn down and never brings it back up in time.
  farm.replace(at, raising.size(), R"("timeToGoUp": 1000)");
  FileFolder folder;
  // 180 s gives the pilot time to reach the peeler, wait out its 12 s there and finish the rest of
  // its plan. The peeler costs it the goals, but the phase is Done and not Lost.
  PilotRun r = Play(folder, farm, 180);
  EXPECT_EQ(r.phase, Autopilot::Phase::Done);
  EXPECT_FALSE(r.goals);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("CornZone: the corn peeler was still peeling after 12 s"),
            std::string::npos)
      << r.problems[0];
  EXPECT_EQ(r.faults, 0u);
}

TEST(PlayFindsTheFarm, InTheCurrentFolderOrAboveTheBinary) {
  namespace fs = std::filesystem;
  FileFolder folder;
  fs::path root = folder.Path("");
  fs::create_directories(root / "src" / "scenes");
  fs::create_directories(root / "src" / "build" / "bin");
  fs::create_directories(root / "elsewhere");
  // An empty object is enough, as the search is judged by the path it returns and nothing loads
  // the file.
  std::ofstream(root / "src" / "scenes" / "farm.json") << "{}";
  fs::path farm = root / "src" / "scenes" / "farm.json";

  EXPECT_EQ(FindFarmScene(root / "src", ""), farm) << "the current folder";
  // The binary lies in src/build/bin, so the search has to climb two folders from there before
  // scenes/farm.json is found under src.
  EXPECT_EQ(FindFarmScene(root / "elsewhere", root / "src" / "build" / "bin" / "sugarcorn"), farm)
      << "a build folder inside the source folder";
  EXPECT_EQ(FindFarmScene(root / "elsewhere", root / "src" / "sugarcorn"), farm)
      << "beside the binary";
  // The farm does exist in src, a sibling of this folder: the search goes upwards and must not
  // look into neighbours.
  EXPECT_EQ(FindFarmScene(root / "elsewhere", root / "elsewhere" / "sugarcorn"), std::nullopt)
      << "nowhere";
  EXPECT_EQ(FindFarmScene(root / "elsewhere", ""), std::nullopt) << "no binary path known";
}

}  // namespace
}  // namespace sc::test
