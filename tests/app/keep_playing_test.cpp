// The autopilot that keeps playing, and the soak built on it. A delivery zone takes as many
// fills as its maxCounter allows and nothing in the farm lowers its count again, so after a
// few rounds every zone is full: the autopilot must then go on harvesting and walk into the
// full zones without calling them a failure, and the soak must judge the farm at work by what
// the game still does.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "autopilot/autopilot.h"
#include "autopilot/soak.h"
#include "platform/core/scene.h"

namespace sc::test {
namespace {

Json FarmJson() {
  std::ifstream in(FarmScene());
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// Every component of the farm's objects, in file order.
void ForEachComponent(Json& list, const std::function<void(Json&)>& visit) {
  for (Json& o : list) {
    if (o.contains("components")) {
      for (Json& c : o["components"]) visit(c);
    }
    if (o.contains("children")) ForEachComponent(o["children"], visit);
  }
}

// The farm with each delivery zone's maxCounter set by `limit(cropType, bundled)`.
Json FarmWithZoneLimits(const std::function<int(const std::string&, int)>& limit) {
  Json farm = FarmJson();
  ForEachComponent(farm["objects"], [&](Json& c) {
    if (c.value("type", "") != "SimpleTriggerHandler") return;
    c["maxCounter"] = limit(c.value("cropType", ""), c.value("maxCounter", 0));
  });
  return farm;
}

struct KeptPlay {
  int deliveries = 0;
  int cookingVisits = 0;
  int cameraVisits = 0;
  int zonesWithRoom = -1;
  int fullZonesLooked = 0;
  int rounds = 0;
  int cropsCut = 0;
  std::vector<std::string> problems;
  size_t faults = 0;
};

KeptPlay PlayOn(const FileFolder& folder, const Json& farm, double seconds) {
  RunOptions options;
  options.scene = folder.Write("farm.scene.json", farm.dump());
  options.settings = ":memory:";
  options.seconds = seconds;
  options.dt = 0.05;
  std::ostringstream messages;
  Runner runner(GameRegistry(), options, messages);
  Autopilot pilot;
  pilot.KeepPlaying();
  runner.SetBeforeFrame([&](Scene& s, int64_t) { pilot.BeforeFrame(s); });
  EXPECT_TRUE(runner.Start()) << messages.str();
  while (!runner.finished()) runner.Advance();
  KeptPlay r;
  const FarmWatch& w = pilot.watch();
  for (int d : w.counts().deliveries) r.deliveries += d;
  for (int v : w.cooking().counts().visits) r.cookingVisits += v;
  r.cameraVisits = w.counts().cameraVisits;
  r.zonesWithRoom = w.ZonesWithRoom();
  r.fullZonesLooked = pilot.fullZonesLooked();
  r.rounds = pilot.rounds();
  r.cropsCut = w.counts().cropsCut;
  r.problems = pilot.problems();
  r.faults = runner.faults();
  runner.Finish();
  return r;
}

// The farm has five crop zones (3 fills each as bundled) and two cooking zones (1 each).
TEST(KeepPlaying, DeliversUntilEveryZoneIsFullThenHarvestsAndWalksIntoTheFullZones) {
  struct Row {
    const char* name;
    std::function<int(const std::string&, int)> limit;
    int deliveries;
    int cookingVisits;
  };
  const Row rows[] = {
      {"as bundled", [](const std::string&, int bundled) { return bundled; }, 15, 2},
      {"one fill a zone", [](const std::string&, int) { return 1; }, 5, 2},
      {"cooking zones that take none",
       [](const std::string& crop, int bundled) { return crop == "Custom" ? 0 : bundled; }, 15, 0},
      {"every zone full from the start", [](const std::string&, int) { return 0; }, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FileFolder folder;
    KeptPlay r = PlayOn(folder, FarmWithZoneLimits(row.limit), 9 * 60);
    EXPECT_EQ(r.faults, 0u);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_EQ(r.deliveries, row.deliveries);
    EXPECT_EQ(r.cookingVisits, row.cookingVisits);
    // A camera flight for each delivery and cooking visit, none from a full zone.
    EXPECT_EQ(r.cameraVisits, row.deliveries + row.cookingVisits);
    EXPECT_EQ(r.zonesWithRoom, 0);
    EXPECT_GT(r.fullZonesLooked, 0);
    // Rounds go on being played once nothing can be delivered any more.
    EXPECT_GE(r.rounds, 4);
    EXPECT_GT(r.cropsCut, 100);
  }
}

struct SoakRun {
  int status = -1;
  std::string out;
};

SoakRun RunSoak(const std::string& scene, double minutes) {
  SoakOptions options;
  options.scene = scene;
  options.minutes = minutes;
  std::ostringstream out;
  SoakRun r;
  r.status = Soak(GameRegistry(), options, out);
  r.out = out.str();
  return r;
}

TEST(Soak, ReportsAtTheMarksAndPassesAFarmWhoseZonesAreAllFull) {
  SoakRun r = RunSoak(FarmScene(), 12);
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* line : {"at 1' ", "at 10' ", "at 12' ", "zones with room 0",
                           "every zone full from minute", "soak: memory flat"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("autopilot:"), std::string::npos) << r.out;
}

TEST(Soak, FailsWhenTheAutopilotGivesUpOrTheFarmStopsAndRefusesABrokenFile) {
  FileFolder folder;
  // With no back button the camera cannot fly to a station: the zones keep their room while
  // the autopilot gives its deliveries up.
  Json noBack = FarmJson();
  ForEachComponent(noBack["objects"], [](Json& c) {
    if (c.value("type", "") == "GameManager") c.erase("backBtn");
  });
  struct Row {
    const char* name;
    std::string scene;
    int status;
    std::vector<std::string> said;
  };
  const Row rows[] = {
      {"no back button",
       folder.Write("noback.json", noBack.dump()),
       1,
       {"soak: the autopilot gave up",
        "soak: no station visited after minute 10, when 7 zone(s) still had room"}},
      {"nothing to play",
       folder.Write("empty.json", R"({"objects": []})"),
       1,
       {"autopilot: the scene has no GameManager", "soak: the autopilot finished only 0 round(s)"}},
      {"not a farm", folder.Write("broken.json", R"({"objects": [})"), 2, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SoakRun r = RunSoak(row.scene, 11);
    EXPECT_EQ(r.status, row.status) << r.out;
    for (const std::string& s : row.said)
      EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
  }
}

}  // namespace
}  // namespace sc::test
