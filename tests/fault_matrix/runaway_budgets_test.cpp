// Small files that once took unbounded time or memory, generated at two sizes and played
// through the real binary for 10 s of game time: each stops at a limit of the scene, reported
// as one fault, and the run goes on to its end with status 0. A file the budget refuses at
// load is a broken file: status 2 and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "platform/scene_loader.h"

namespace sc::test {
namespace {

// Managers that each fill a pool of 10000 copies of a template with `components` colliders.
Json PoolsOfHeavyCopies(int pools, int components) {
  Json cube = {{"name", "Cube"}, {"components", Json::array()}};
  for (int i = 0; i < components; ++i) cube["components"].push_back({{"type", "BoxCollider"}});
  Json objects = Json::array();
  for (int i = 0; i < pools; ++i) {
    std::string name = "Manager" + std::to_string(i);
    objects.push_back({{"name", name},
                       {"components",
                        {{{"type", "ParticleManager"},
                          {"SpawnCounterCubes", 10000},
                          {"cubeParticle", {{"template", "Cube"}}},
                          {"cornCubeParent", {{"ref", name}}}}}}});
  }
  return {{"templates", {cube}}, {"objects", objects}};
}

// Falling boxes with the shortest fixed step at the fastest game clock.
Json BoxesOnATinyFixedStep(int boxes) {
  Json objects = Json::array();
  for (int i = 0; i < boxes; ++i) {
    objects.push_back({{"name", "Box" + std::to_string(i)},
                       {"position", {2.0 * i, 1, 0}},
                       {"components", {{{"type", "BoxCollider"}}, {{"type", "RigidBody"}}}}});
  }
  objects.push_back({{"name", "Ground"},
                     {"components", {{{"type", "BoxCollider"}, {"size", {1000, 0.1, 1000}}}}}});
  return {{"settings", {{"fixedTimestep", 0.0001}, {"timeScale", 100}}}, {"objects", objects}};
}

// Printers whose tiny looping clip starts a never-ending print loop at each of its events.
Json PrintersStartedByAnimationEvents(int printers, int events) {
  Json objects = Json::array();
  for (int i = 0; i < printers; ++i) {
    std::string name = "Printer" + std::to_string(i);
    Json ref = {{"ref", name}};
    Json fired = Json::array();
    for (int e = 0; e < events; ++e) fired.push_back({{"time", 0}, {"call", "doLoop"}});
    objects.push_back(
        {{"name", name},
         {"components",
          {{{"type", "PrinterController"},
            {"movingFrame", ref},
            {"targetMax", ref},
            {"targetMin", ref},
            {"printTime", 1},
            {"backToPositionTime", 1000}},
           {{"type", "AnimationController"},
            {"states",
             {{{"name", "Print"}, {"length", 0.0001}, {"loop", true}, {"events", fired}}}}}}}});
  }
  return {{"objects", objects}};
}

// One object holding as many of the largest components as `bytes` of file text take.
std::string FileOfComponents(size_t bytes) {
  const std::string one = R"({"type": "GameManager"},)";
  std::string text = R"({"objects": [{"name": "Heap", "components": [)";
  const std::string tail = R"({"type": "GameManager"}]}]})";
  while (text.size() + one.size() + tail.size() <= bytes) text += one;
  return text + tail;
}

struct Case {
  const char* name;
  std::string file;
  int status;        // of the run
  const char* says;  // in its fault or its problem; null: it meets no limit
};

// Each shape at a size and at 4x; a file of components takes up to 25 bytes of the budget for
// each byte of its text, so 4 MiB of them still loads and 16 MiB does not.
std::vector<Case> Cases() {
  const char* full = "past its budget";
  const char* dropped = "fixed steps, the most one runs";
  const char* routines = "the most routines it runs at once";
  return {
      {"pools of heavy copies", PoolsOfHeavyCopies(10, 750).dump(), 0, full},
      {"pools of heavy copies, 4x", PoolsOfHeavyCopies(10, 3000).dump(), 0, full},
      {"boxes on a tiny fixed step", BoxesOnATinyFixedStep(75).dump(), 0, dropped},
      {"boxes on a tiny fixed step, 4x", BoxesOnATinyFixedStep(300).dump(), 0, dropped},
      {"printers started by animation events", PrintersStartedByAnimationEvents(1, 16).dump(), 0,
       routines},
      {"printers started by animation events, 4x", PrintersStartedByAnimationEvents(4, 16).dump(),
       0, routines},
      {"a file of components", FileOfComponents(4u << 20), 0, nullptr},
      {"a file of components, 4x", FileOfComponents(16u << 20), 2, "more than its budget"},
  };
}

TEST(RunawayBudgets, EachStopsAtALimitOfTheSceneAndTheRunGoesOn) {
  FileFolder folder;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.file.size(), kSceneLimits.maxBytes);
    std::string scene = folder.Write("shape.scene.json", c.file);
    RunResult run = RunBinary(folder, "run " + scene + " --seconds 10 --settings :memory:");
    EXPECT_EQ(run.status, c.status) << run.messages;
    if (c.says) {
      EXPECT_NE(run.messages.find(c.says), std::string::npos) << run.messages;
    } else {
      EXPECT_NE(run.messages.find(" 0 fault(s)"), std::string::npos) << run.messages;
    }
    // The run's clock reaches its end: 600 frames of 1/60 s.
    if (c.status == 0) {
      EXPECT_NE(run.messages.find(": 600 frames, "), std::string::npos) << run.messages;
    }
  }
}

// The limits are far from what the game itself needs: the farm and every scene the tests play,
// loaded and woken (their pools filled) and played for a second, count under a tenth of each limit
// and meet none.
TEST(RunawayBudgets, TheFarmAndEveryTestSceneStayFarInsideTheBudget) {
  std::vector<std::string> files = {std::string(SC_SOURCE_DIR) + "/scenes/farm.json"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SC_SOURCE_DIR) + "/tests/scenarios")) {
    std::string path = entry.path().string();
    if (path.ends_with(".scene.json")) files.push_back(path);
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::vector<FileProblem> problems;
    std::optional<Json> doc = ReadSceneFile(file, problems);
    ASSERT_TRUE(doc);
    Scene scene(GameRegistry(), ReadSceneSettings(*doc, file, problems));
    ASSERT_TRUE(LoadSceneContent(scene, *doc, file, problems));
    scene.Begin();
    for (int frame = 0; frame < 60; ++frame) scene.Frame(1.0 / 60);
    EXPECT_LT(scene.budgetBytes(), Scene::kMaxBudgetBytes / 10);
    EXPECT_LT(scene.routines().size(), RoutineScheduler::kMaxLiveRoutines / 10);
    for (const FaultRecord& f : scene.TakeFaults()) {
      EXPECT_FALSE(f.object.empty() && f.component.empty())
          << "a limit of the scene: " << f.message;
    }
  }
}

}  // namespace
}  // namespace sc::test
