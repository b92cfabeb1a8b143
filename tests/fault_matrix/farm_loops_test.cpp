// Delivery zones of the farm wired to raise one another's full-count lists in a loop, started
// by an animation clip event or by a script that re-wires a zone: the run stops the chain at
// 32 nested raises with one fault naming the loop and ends with status 0, and validate warns
// about the file's own wiring beforehand. Before the bound each of these overflowed the stack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "farm_matrix.h"
#include "platform/scene_loader.h"

namespace sc::test {
namespace {

using ::testing::HasSubstr;

Json ZoneCall(const std::string& zone, const std::string& image) {
  return {{"target", {{"ref", zone}, {"component", "SimpleTriggerHandler"}}},
          {"call", "FillImage"},
          {"arg", {{"ref", image}, {"component", "UiImage"}}}};
}

// `size` full zones added to the farm, Loop0 ... each raising the next one's fill when full;
// Loop0's clip event starts it.
Json FarmWithLoop(size_t size) {
  Json farm = FarmJson();
  for (size_t i = 0; i < size; ++i) {
    std::string next = "Loop" + std::to_string((i + 1) % size);
    Json zone = {{"type", "SimpleTriggerHandler"},
                 {"maxCounter", 0},
                 {"AllCounterFullEvent", Json::array({ZoneCall(next, next)})}};
    Json components = Json::array({{{"type", "UiImage"}}, zone});
    if (i == 0) {
      Json event = {{"time", 0.1},
                    {"call", "FillImage"},
                    {"arg", {{"ref", "Loop0"}, {"component", "UiImage"}}}};
      components.push_back({{"type", "AnimationController"},
                            {"states", Json::array({{{"name", "Go"},
                                                     {"length", 1},
                                                     {"loop", false},
                                                     {"events", Json::array({event})}}})}});
    }
    farm["objects"].push_back({{"name", "Loop" + std::to_string(i)}, {"components", components}});
  }
  return farm;
}

std::string LoopChain(size_t size) {
  std::string chain = "Loop0:SimpleTriggerHandler.AllCounterFullEvent";
  for (size_t i = 1; i <= size; ++i) {
    std::string zone = "Loop" + std::to_string(i % size) + ":SimpleTriggerHandler.";
    chain += " → " + zone + "FillImage → " + zone + "AllCounterFullEvent";
  }
  return chain;
}

TEST(FarmLoops, ZonesRaisingEachOtherInALoopEndWithOneFaultAndAWarning) {
  for (size_t size : {1u, 8u}) {
    SCOPED_TRACE(size);
    FileFolder folder;
    Json farm = FarmWithLoop(size);
    PlayResult run = PlayWithAutopilot(folder, "loop" + std::to_string(size), farm, 1.0);
    EXPECT_EQ(run.status, 0) << run.messages;
    ASSERT_EQ(run.faults.size(), 1u) << run.messages;
    EXPECT_THAT(run.faults[0], HasSubstr("past 32 levels"));
    EXPECT_THAT(run.faults[0], HasSubstr(": " + LoopChain(size) + "\""));

    std::vector<FileProblem> warnings;
    std::string path = folder.Write("checked.scene.json", farm.dump(1));
    EXPECT_TRUE(ValidateSceneFile(GameRegistry(), path, warnings).empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].name, "Loop0:SimpleTriggerHandler.AllCounterFullEvent");
    EXPECT_THAT(warnings[0].message, HasSubstr(LoopChain(size)));
  }
}

// The farm as shipped has no loop; a script of five steps wires its first zone that asks for
// no crop into one: full at once, its full-count list calling its own fill.
TEST(FarmLoops, AScriptThatWiresAZoneToFillItselfEndsWithOneFault) {
  Json farm = FarmJson();
  std::string zone, image;
  ForEachComponent(farm, [&](FarmComponent c) {
    const Json& j = *c.json;
    if (!zone.empty() || c.objectPath.empty() || j["type"] != "SimpleTriggerHandler") return;
    if (j.value("isBasket", false) || !j.contains("_OnTrigger")) return;
    for (const Json& e : j["_OnTrigger"]) {
      if (e["call"] == "FillImage") image = e["arg"]["ref"].get<std::string>();
    }
    if (!image.empty()) zone = c.objectPath;
  });
  ASSERT_FALSE(zone.empty()) << "the farm has no zone that asks for no crop";
  FileFolder folder;
  std::vector<FileProblem> warnings;
  EXPECT_TRUE(
      ValidateSceneFile(GameRegistry(), folder.Write("farm.scene.json", farm.dump()), warnings)
          .empty());
  EXPECT_TRUE(warnings.empty());

  std::string handler = zone + ":SimpleTriggerHandler";
  Json steps = Json::array({
      {{"at", 0.1}, {"set", handler + ".maxCounter"}, {"value", 0}},
      {{"at", 0.1},
       {"set", handler + ".AllCounterFullEvent"},
       {"value", Json::array({ZoneCall(zone, image)})}},
      {{"at", 0.2},
       {"call", handler + ".FillImage"},
       {"arg", {{"ref", image}, {"component", "UiImage"}}}},
      {{"at", 0.3}, {"query", image + ":UiImage.fillAmount"}},
      {{"at", 0.4}, {"expect", handler + ".maxCounter"}, {"equals", 0}},
  });
  Json script = {{"steps", steps}};
  PlayResult run = PlayWithAutopilot(folder, "rewired", farm, 1.0, script.dump());
  EXPECT_EQ(run.status, 0) << run.messages;
  ASSERT_EQ(run.faults.size(), 1u) << run.messages;
  EXPECT_THAT(run.faults[0], HasSubstr(": " + handler + ".AllCounterFullEvent → " + handler +
                                       ".FillImage → " + handler + ".AllCounterFullEvent\""));
}

}  // namespace
}  // namespace sc::test
