// The set-up checks as a designer meets them: the bundled farm with one mistake each, the kind
// that loads and runs but goes wrong without a word, and the warning `validate` gives for it
// (with its line and column and the object, component and field to fix).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "app_fixture.h"
#include "game_types.h"
#include "platform/files/setup_checks.h"

namespace sc::test {
namespace {

using nlohmann::json;

// Parses the bundled scene anew at each call, so a caller may spoil its copy without touching
// another test's. A file that can't be opened leaves nothing to parse, and json::parse throws.
json Farm() {
  std::ifstream in(FarmScene());
  return json::parse(in);
}

// The object at a path of plain names (the first of each name).
json& Object(json& doc, const std::string& path) {
  // Walks down one level per path part. For "Fields/SugarCaneField" the first slash is at 6, so
  // "Fields" is sought among the root objects, then the search moves to its children from position
  // 7. The result points into doc, so edits through it change doc, and it must not be used after
  // the arrays around it change.
  json* list = &doc["objects"];
  json* found = nullptr;
  size_t from = 0;
  while (from <= path.size()) {
    size_t slash = path.find('/', from);
    std::string name =
        path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    found = nullptr;
    for (json& o : *list) {
      if (o["name"] == name) {
        found = &o;
        break;
      }
    }
    if (!found) throw std::runtime_error("the farm has no " + path);
    if (slash == std::string::npos) break;
    // On an object without children this adds a null, which iterates as empty, so the next part
    // ends in the throw above.
    list = &(*found)["children"];
    from = slash + 1;
  }
  return *found;
}

json& Template(json& doc, const std::string& name) {
  for (json& t : doc["templates"]) {
    if (t["name"] == name) return t;
  }
  throw std::runtime_error("the farm has no template " + name);
}

// Gives the first component of that type by reference, so that callers can assign or erase its
// fields in place.
json& Component(json& object, const std::string& type) {
  for (json& c : object["components"]) {
    if (c["type"] == type) return c;
  }
  throw std::runtime_error("no " + type + " on " + object["name"].get<std::string>());
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the sought text is
  // not replaced again. The sought text must not be empty, or the loop would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// One row of the table: the name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. The function returns text rather than a document because
// one row still has to patch the text after the edit.
struct Mistake {
  const char* name;
  std::function<std::string(json&)> make;  // the changed farm's text
  const char* warning;                     // what the warning says, after "warning: "
};

// GoogleTest finds this by its name and signature and prints the row's name instead of its bytes.
void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }

std::string Text(const json& doc) {
  return doc.dump(2);
}

const Mistake kMistakes[] = {
    {"ToolUnderThePlayer",
     [](json& d) {
       json& player = Object(d, "Player");
       for (json& child : player["children"]) {
         // The holder's first child takes the holder's place. It is copied first, because it lives
         // inside the value being overwritten.
         if (child["name"] == "ToolHolder") child = json(child["children"][0]);
       }
       std::string text = Text(d);
       // References are path strings that can stand anywhere in the scene, so they are renamed in
       // the text to follow the moved tool.
       ReplaceAll(text, "Player/ToolHolder/Sickle", "Player/Sickle");
       return text;
     },
     "Player:PlayerLumberCraftSystem.col: \"col\" refers to Player/Sickle, whose parent Player "
     "carries this PlayerLumberCraftSystem itself: the tool's parent is hidden at start"},
    {"PlayerWithoutItsTag",
     [](json& d) {
       Object(d, "Player").erase("tag");
       return Text(d);
     },
     "Zones/SugarCaneZone:SimpleTriggerHandler: SimpleTriggerHandler answers only objects tagged "
     "\"Player\", and no object of the scene is: the zones never fill"},
    {"CropCounterOutOfReach",
     [](json& d) {
       Component(Object(d, "Fields/SugarCaneField"), "FieldGrowManager")["maxCounter"] = 7;
       Component(Object(d, "Zones/SugarCaneZone"), "SimpleTriggerHandler")["cropCounter"] = 30;
       return Text(d);
     },
     "Zones/SugarCaneZone:SimpleTriggerHandler.cropCounter: \"cropCounter\": 30 is more than the "
     "counter can reach (18 pickups"},
    {"CropCounterWithAStack",
     [](json& d) {
       // The 10 in the expected warning comes from the farm as it stands, so changing the farm's
       // own count means changing this row.
       Component(Object(d, "Particles"), "ParticleManager")["isStack"] = true;
       return Text(d);
     },
     "Zones/SugarCaneZone:SimpleTriggerHandler.cropCounter: \"cropCounter\": 10 is more than the "
     "counter can reach (0: pickups are counted only in basket mode"},
    {"JoystickLeftOut",
     [](json& d) {
       Component(Object(d, "Player"), "CharacterMover").erase("joystick");
       return Text(d);
     },
     "Player:CharacterMover.joystick: \"joystick\" is left out: the character stands still"},
    {"FieldGrowLeftOut",
     [](json& d) {
       Component(Object(d, "Fields/SugarCaneField/Crop"), "CropTrigger").erase("fieldGrow");
       return Text(d);
     },
     "Fields/SugarCaneField/Crop:CropTrigger.fieldGrow: \"fieldGrow\" is left out: cutting the "
     "crop's last stage is a fault"},
    {"PickupTemplateWithOneChild",
     [](json& d) {
       json& pickup = Template(d, "SugarCanePickup");
       // Removes the second child by index. The "1 child" in the warning holds only while the
       // farm's template has exactly two.
       pickup["children"].erase(1);
       return Text(d);
     },
     "Particles:ParticleManager.sugarCaneParticle: \"sugarCaneParticle\" refers to template "
     "SugarCanePickup, which has 1 child, fewer than the 2 it needs: each launch turns the "
     "pickup's child 1"},
};

class SetupMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(SetupMistake, ValidateWarnsAtItsPlaceAndStrictFails) {
  const Mistake& m = GetParam();
  FileFolder folder;
  json farm = Farm();
  std::string scene = folder.Write("farm.json", m.make(farm));

  RunResult plain = RunBinary(folder, "validate " + scene);
  EXPECT_EQ(plain.status, 0) << plain.messages;
  std::string expected = std::string("warning: ") + m.warning;
  size_t at = plain.messages.find(expected);
  // Must stop the test on failure, since the position is used to cut the text below.
  ASSERT_NE(at, std::string::npos) << plain.messages;
  // FILE:LINE:COLUMN: before it, on its line.
  size_t lineStart = plain.messages.rfind('\n', at);
  // Cuts from the start of the warning's line up to "warning: ", leaving something like
  // "farm.json:12:5: " with its last space. Without an earlier newline the line starts at 0.
  std::string head =
      plain.messages.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                            at - (lineStart == std::string::npos ? 0 : lineStart + 1));
  // The whole head must match, and the line and column count from 1, so a 0 fails.
  EXPECT_TRUE(std::regex_match(head, std::regex(".*farm\\.json:[1-9][0-9]*:[1-9][0-9]*: ")))
      << head;

  RunResult strict = RunBinary(folder, "validate --strict " + scene);
  EXPECT_EQ(strict.status, 2) << strict.messages;
}

INSTANTIATE_TEST_SUITE_P(Farm, SetupMistake, ::testing::ValuesIn(kMistakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetupChecks, RunPrintsTheWarningsOnceAndPlaysOn) {
  FileFolder folder;
  json farm = Farm();
  Component(Object(farm, "Player"), "CharacterMover").erase("joystick");
  std::string scene = folder.Write("farm.json", farm.dump(2));
  // Here --strict still ends with 0, whereas validate --strict ends with 2 on a warning.
  RunResult r = RunBinary(folder, "run " + scene + " --seconds 0.5 --strict");
  EXPECT_EQ(r.status, 0) << r.messages;
  std::string fragment = "warning: Player:CharacterMover.joystick";
  size_t first = r.messages.find(fragment);
  ASSERT_NE(first, std::string::npos) << r.messages;
  // Searching on from one past the first hit finds a second copy, if there is one.
  EXPECT_EQ(r.messages.find(fragment, first + 1), std::string::npos) << r.messages;
}

// The farm and every scene the tests use are set up right: no rule cries wolf on them.
TEST(SetupChecks, TheFarmAndEveryTestSceneAreClean) {
  std::vector<std::string> scenes = {FarmScene()};
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(std::string(SC_SOURCE_DIR) + "/tests")) {
    // Takes in names such as "x.scene.json" too, so a scene added anywhere under tests is checked
    // without being listed here.
    if (e.path().extension() == ".json") scenes.push_back(e.path().string());
  }
  // Keeps the test from passing on a nearly empty list.
  ASSERT_GT(scenes.size(), 10u);
  for (const std::string& scene : scenes) {
    // Each warning is a failure of its own and the loops go on, so one run lists them all.
    for (const FileProblem& w : SetupWarningsOfFile(GameRegistry(), scene))
      ADD_FAILURE() << WarningText(w);
  }
}

}  // namespace
}  // namespace sc::test
