// `run --explain`: a component that turns something away writes why, naming itself, the rule
// and the values it compared; without the switch the trace is what it always was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

namespace sc::test {
namespace {

// A trigger zone at the origin holding `zone` (one component's JSON), a tagged Player and an
// untagged Cart beside it, a Canvas with the harvest counters and an image to fill.
std::string ZoneScene(const std::string& zone) {
  // The zone's box reaches 1 from the origin and the spheres' near sides start at 4.5, so nothing
  // touches it until a script moves one in. The field's count of 10 is out of reach of one call,
  // and both stations start enabled, so asking to open them is refused.
  return R"({"objects": [
    {"name": "Zone", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, )" +
         zone + R"(]},
    {"name": "Player", "tag": "Player", "position": [5, 0, 0],
     "components": [{"type": "SphereCollider", "radius": 0.5}]},
    {"name": "Cart", "position": [-5, 0, 0],
     "components": [{"type": "SphereCollider", "radius": 0.5}]},
    {"name": "Field", "components": [{"type": "FieldGrowManager", "maxCounter": 10}]},
    {"name": "GameManager", "components": [
      {"type": "GameManager", "popcornEnabled": true, "eggEnabled": true}]},
    {"name": "Canvas", "components": [
      {"type": "UiManager",
       "sugarCaneText": {"ref": "Canvas/SugarCount", "component": "TextLabel"},
       "cornText": {"ref": "Canvas/CornCount", "component": "TextLabel"}}],
     "children": [
      {"name": "SugarCount", "components": [{"type": "TextLabel", "text": "0"}]},
      {"name": "CornCount", "components": [{"type": "TextLabel", "text": "0"}]},
      {"name": "Fill", "components": [{"type": "UiImage", "fillAmount": 0}]}]}]})";
}

// A delivery zone that fills the image when the player comes in.
std::string FillZone(const std::string& fields) {
  // The fields are set between two commas, so they must hold at least one member and no comma at
  // the end. Zone and Canvas/Fill must be spelt as in ZoneScene.
  return R"({"type": "SimpleTriggerHandler", "_time": 1, )" + fields + R"(,
    "_OnTrigger": [{"target": {"ref": "Zone", "component": "SimpleTriggerHandler"},
                    "call": "FillImage", "arg": {"ref": "Canvas/Fill", "component": "UiImage"}}]})";
}

// The steps are JSON objects parted by commas. At 0.1 a frame, 0.5 is frame 5: a call made then is
// explained in frame 5, but a move made then is explained at 0.6, in frame 6, when the zone meets
// the visitor.
std::string Script(const std::string& steps) {
  return R"({"dt": 0.1, "duration": 1, "steps": [)" + steps + "]}";
}

// The cart has no tag and only a collider, so it is the wrong visitor for a zone that asks for a
// tag or a component.
constexpr const char* kCartIn = R"({"at": 0.5, "set": "Cart.position", "value": [0, 0, 0]})";
// The player carries the tag a delivery zone asks for, so the rules behind that check, such as
// basket and full, are reached.
constexpr const char* kPlayerIn = R"({"at": 0.5, "set": "Player.position", "value": [0, 0, 0]})";

// One refusal to provoke: zone goes into ZoneScene, steps into Script, and rule only labels a
// failure. The line is compared as text, so the order of its keys counts too.
struct Case {
  const char* rule;
  std::string zone;
  std::string steps;
  std::string line;  // the explain line, whole
};

// Each case must be refused exactly once. The basket needs 3 while the corn label reads 0; a
// maxCounter of 0 is already met by a counter of 0; one IncreaseCounter brings the field to 1 of
// 10. The last three cases act by a call, and nobody enters their zone.
std::vector<Case> Cases() {
  return {
      {"a delivery zone ignores what is not the player", FillZone(R"("maxCounter": 2)"), kCartIn,
       R"({"t":0.6,"frame":6,"explain":"tag","object":"Zone","component":"SimpleTriggerHandler","other":"Cart","tag":"Untagged","needs":"Player"})"},
      {"the corn machine takes only corn cubes",
       R"({"type": "MyCustomTriggerManager", "machineTypes": "cornMachine"})", kCartIn,
       R"({"t":0.6,"frame":6,"explain":"tag","object":"Zone","component":"MyCustomTriggerManager","other":"Cart","tag":"Untagged","needs":"CornCubes"})"},
      {"the morpher's mouth takes only a piece that morphs",
       R"({"type": "MyCustomTriggerManager", "machineTypes": "morpher"})", kCartIn,
       R"({"t":0.6,"frame":6,"explain":"component","object":"Zone","component":"MyCustomTriggerManager","other":"Cart","needs":"Morpher"})"},
      {"the sugar maker takes only a dissolving piece",
       R"({"type": "MySugarMakerTriggerManager", "machineTypes": "BarMaker"})", kCartIn,
       R"({"t":0.6,"frame":6,"explain":"component","object":"Zone","component":"MySugarMakerTriggerManager","other":"Cart","needs":"PingpongDissolveCustom"})"},
      {"the cube maker's mouth takes nothing",
       R"({"type": "MySugarMakerTriggerManager", "machineTypes": "CubeMaker"})", kCartIn,
       R"({"t":0.6,"frame":6,"explain":"machineTypes","object":"Zone","component":"MySugarMakerTriggerManager","other":"Cart","machineTypes":"CubeMaker"})"},
      {"a basket zone waits for the harvest",
       FillZone(R"("maxCounter": 2, "isBasket": true, "cropType": "Corn", "cropCounter": 3)"),
       kPlayerIn,
       R"({"t":0.6,"frame":6,"explain":"basket","object":"Zone","component":"SimpleTriggerHandler","counter":0,"needs":3})"},
      {"a basket zone for a crop with no counter never fills",
       FillZone(R"("maxCounter": 2, "isBasket": true, "cropType": "Custom", "cropCounter": 0)"),
       kPlayerIn,
       R"({"t":0.6,"frame":6,"explain":"basketCrop","object":"Zone","component":"SimpleTriggerHandler","cropType":2})"},
      {"a full zone fills no more", FillZone(R"("maxCounter": 0)"), kPlayerIn,
       R"({"t":0.6,"frame":6,"explain":"full","object":"Zone","component":"SimpleTriggerHandler","counter":0,"maxCounter":0})"},
      {"a field short of its count does not regrow", FillZone(R"("maxCounter": 2)"),
       R"({"at": 0.5, "call": "Field:FieldGrowManager.IncreaseCounter"})",
       R"({"t":0.5,"frame":5,"explain":"counter","object":"Field","component":"FieldGrowManager","counter":1,"needs":10})"},
      {"the popcorn station opens once", FillZone(R"("maxCounter": 2)"),
       R"({"at": 0.5, "call": "GameManager:GameManager.ActivePopcornStove"})",
       R"({"t":0.5,"frame":5,"explain":"busy","object":"GameManager","component":"GameManager","popcornEnabled":true})"},
      {"the egg station opens once", FillZone(R"("maxCounter": 2)"),
       R"({"at": 0.5, "call": "GameManager:GameManager.ActiveEggStove"})",
       R"({"t":0.5,"frame":5,"explain":"busy","object":"GameManager","component":"GameManager","eggEnabled":true})"},
  };
}

// The comma and colon tie the match to a key that follows another; the same words inside a text
// value would have their quotes escaped and not match.
std::vector<std::string> ExplainLines(const RunResult& r) {
  std::vector<std::string> lines;
  for (const std::string& l : r.trace) {
    if (l.find(",\"explain\":") != std::string::npos) lines.push_back(l);
  }
  return lines;
}

// The other half of ExplainLines, by the same mark: a trace line lands in exactly one of the two,
// in its old order.
std::vector<std::string> WithoutExplain(const RunResult& r) {
  std::vector<std::string> lines;
  for (const std::string& l : r.trace) {
    if (l.find(",\"explain\":") == std::string::npos) lines.push_back(l);
  }
  return lines;
}

// Two runs of one case in one folder write the same files under the same names, so the switch is
// the only difference between them.
RunResult RunCase(const FileFolder& folder, const Case& c, bool explain) {
  std::string scene = folder.Write("explain.scene.json", ZoneScene(c.zone));
  std::string script = folder.Write("explain.script.json", Script(c.steps));
  return RunBinary(folder, "run " + scene + " --script " + script + " --trace -" +
                               (explain ? " --explain" : ""));
}

TEST(Explain, EachRuleNamesTheObjectTheComponentAndTheValuesCompared) {
  for (const Case& c : Cases()) {
    FileFolder folder;
    RunResult r = RunCase(folder, c, true);
    EXPECT_EQ(r.status, 0) << c.rule << "\n" << r.messages;
    // The whole list is compared, so a second refusal fails as surely as a missing one.
    EXPECT_EQ(ExplainLines(r), std::vector<std::string>{c.line}) << c.rule << "\n" << r.TraceText();
  }
}

// Off, nothing is explained and the rest is the same, line for line.
TEST(Explain, WithoutTheSwitchTheTraceIsTheOneWithoutExplainLines) {
  for (const Case& c : Cases()) {
    FileFolder folder;
    RunResult on = RunCase(folder, c, true);
    RunResult off = RunCase(folder, c, false);
    EXPECT_EQ(off.status, on.status) << c.rule;
    EXPECT_TRUE(ExplainLines(off).empty()) << c.rule << "\n" << off.TraceText();
    EXPECT_EQ(off.trace, WithoutExplain(on)) << c.rule;
    // Two empty traces would also be equal.
    EXPECT_FALSE(off.trace.empty()) << c.rule;
  }
}

// Told as they happen: the refusal sits between the step that caused it and the summary.
TEST(Explain, TheLineFallsInTheOrderThingsHappened) {
  FileFolder folder;
  // The move at 0.5 is refused at 0.6, the time the query is due, so the clock cannot part the two
  // lines and their places in the trace must.
  Case c{"order", FillZone(R"("maxCounter": 2)"),
         std::string(kCartIn) + R"(, {"at": 0.6, "query": "Zone:SimpleTriggerHandler.counter"})",
         ""};
  RunResult r = RunCase(folder, c, true);
  ASSERT_EQ(r.status, 0) << r.messages;
  // The size means not found. Without the ASSERT_LT checks a missing query would still compare
  // greater than explain and pass.
  size_t explain = r.trace.size(), query = r.trace.size();
  for (size_t i = 0; i < r.trace.size(); ++i) {
    if (r.trace[i].find("\"explain\":\"tag\"") != std::string::npos) explain = i;
    if (r.trace[i].find("\"query\":") != std::string::npos) query = i;
  }
  ASSERT_LT(explain, r.trace.size()) << r.TraceText();
  ASSERT_LT(query, r.trace.size()) << r.TraceText();
  EXPECT_LT(explain, query) << r.TraceText();
}

// The field of the regrowth scenario: a crop cut through its two stages, then touched again.
TEST(Explain, ACropCutThroughIsNotCutAgain) {
  FileFolder folder;
  std::string scene = std::string(SC_SOURCE_DIR) + "/tests/scenarios/field_regrowth.scene.json";
  // This run is without --editor, so the script calls OnValidate itself before the first cut. The
  // touch at 0.2 explains nothing; the second finishes the cane and brings the field to 1 of 3;
  // the third finds it finished. At 0.02 a frame, 0.4 is frame 20 and 0.6 is frame 30.
  std::string script = folder.Write("cut.script.json", R"({"dt": 0.02, "duration": 1, "steps": [
    {"at": 0.0, "call": "Field:FieldGrowManager.OnValidate"},
    {"at": 0.0, "call": "Field/Row/Cane[2]:CropTrigger.OnValidate"},
    {"at": 0.2, "call": "Field/Row/Cane:CropTrigger.IsTriggered"},
    {"at": 0.4, "call": "Field/Row/Cane:CropTrigger.IsTriggered"},
    {"at": 0.6, "call": "Field/Row/Cane:CropTrigger.IsTriggered"}]})");
  RunResult r = RunBinary(folder, "run " + scene + " --script " + script + " --trace - --explain");
  EXPECT_EQ(r.status, 0) << r.messages;
  EXPECT_EQ(
      ExplainLines(r),
      (std::vector<std::string>{
          R"({"t":0.4,"frame":20,"explain":"counter","object":"Field","component":"FieldGrowManager","counter":1,"needs":3})",
          R"({"t":0.6,"frame":30,"explain":"finished","object":"Field/Row/Cane","component":"CropTrigger","finished":true})"}))
      << r.TraceText();
}

}  // namespace
}  // namespace sc::test
