// Scene files edited with their text kept: each edit changes exactly one line, the one that
// holds the value, and leaves every other byte as it was; edits a file cannot keep are refused
// with the reason and the file untouched.
#include "edit/scene_edit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "game_types.h"

namespace sc::test {
namespace {

using nlohmann::json;

const std::string kScene = R"({
  "materials": {
    "Rim": {"floats": {"_Fill": 0.5}, "colors": {"_Color": [1, 1, 1, 1]}}
  },
  "objects": [
    {
      "name": "Box",
      "position": [0, 0.5, 0],
      "components": [
        {"type": "MeshRenderer", "mesh": "cube", "color": [1, 0.5, 0, 1]},
        {"type": "BoxCollider", "isTrigger": true}
      ],
      "children": [
        {"name": "Lid", "components": [{"type": "TextLabel", "text": "0", "fontSize": 20}]},
        {"name": "Lid", "scale": [1, 1, 1]}
      ]
    },
    {
      "name": "Camera",
      "components": [
        {"type": "Camera", "main": true},
        {"type": "FollowCamera",
         "target": {"ref": "Box"}}
      ]
    },
    {"name": "Pickup", "components": [{"type": "particleScript", "cropType": "Corn"}, {}]},
    {"name": "Empty", "components": [{"type": "TextLabel"}]}
  ]
}
)";

// getline drops the newline and yields no extra entry after a final one, so a text with and one
// without its last newline give the same list. That is why the one-line test looks at text.back()
// separately.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// One accepted edit and its outcome. becomes is the whole line after the edit, indentation and
// trailing comma included, but without the newline.
struct OneLine {
  const char* path;
  json value;
  int line;  // from 1
  const char* becomes;
};

// The empty component {} of Pickup makes the file not load; rows that need a loading file use
// the fixture without it.
std::string Loading() {
  std::string text = kScene;
  // The five characters are the comma, the space, the two braces and the closing bracket, which is
  // put back. No newline is removed, so line numbers are the same in both forms of the fixture.
  text.replace(text.find(", {}]"), 5, "]");
  return text;
}

TEST(SceneEdit, EachEditChangesOneLineOnly) {
  const std::vector<OneLine> rows = {
      {"Box:MeshRenderer.color",
       {0.2, 0.4, 0.6, 1},
       10,
       R"(        {"type": "MeshRenderer", "mesh": "cube", "color": [0.2, 0.4, 0.6, 1]},)"},
      // A float field's value written from its float: the digits a person typed.
      {"Box:MeshRenderer.color",
       {double(0.45f), double(0.3f), 0, 1},
       10,
       R"(        {"type": "MeshRenderer", "mesh": "cube", "color": [0.45, 0.3, 0, 1]},)"},
      {"Box:MeshRenderer.mesh", "sphere", 10,
       R"(        {"type": "MeshRenderer", "mesh": "sphere", "color": [1, 0.5, 0, 1]},)"},
      {"Box.localPosition", {1, 2.5, -3}, 8, R"(      "position": [1, 2.5, -3],)"},
      // A root's world position is its file's.
      {"Box.position", {1, 2, 3}, 8, R"(      "position": [1, 2, 3],)"},
      {"Box/Lid:TextLabel.text", "hi \"you\"", 14,
       R"(        {"name": "Lid", "components": [{"type": "TextLabel", "text": "hi \"you\"", "fontSize": 20}]},)"},
      {"Box/#0:TextLabel.fontSize", 30, 14,
       R"(        {"name": "Lid", "components": [{"type": "TextLabel", "text": "0", "fontSize": 30}]},)"},
      {"Box/Lid[1].localScale", {2, 2, 2}, 15, R"(        {"name": "Lid", "scale": [2, 2, 2]})"},
      // Values the file left out are added after the last member, on its line.
      {"Box:BoxCollider.size",
       {2, 1, 2},
       11,
       R"(        {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]})"},
      {"Box:BoxCollider.enabled", false, 11,
       R"(        {"type": "BoxCollider", "isTrigger": true, "enabled": false})"},
      {"Box.active", false, 16, R"(      ], "active": false)"},
      {"Box/Lid[1].localRotation",
       {0, 90, 0},
       15,
       R"(        {"name": "Lid", "scale": [1, 1, 1], "rotation": [0, 90, 0]})"},
      {"Camera:FollowCamera.target",
       {{"ref", "Box/Lid"}},
       23,
       R"(         "target": {"ref": "Box/Lid"}})"},
      {"Camera:FollowCamera.target", nullptr, 23, R"(         "target": null})"},
      {"Pickup:particleScript.cropType", "SugarCane", 26,
       R"(    {"name": "Pickup", "components": [{"type": "particleScript", "cropType": "SugarCane"}]},)"},
      {"material:Rim._Fill", 0.25, 3,
       R"(    "Rim": {"floats": {"_Fill": 0.25}, "colors": {"_Color": [1, 1, 1, 1]}})"},
      {"material:Rim._Color",
       {0, 0, 1, 1},
       3,
       R"(    "Rim": {"floats": {"_Fill": 0.5}, "colors": {"_Color": [0, 0, 1, 1]}})"},
      {"material:Rim._Invertmask", 1, 3,
       R"(    "Rim": {"floats": {"_Fill": 0.5, "_Invertmask": 1}, "colors": {"_Color": [1, 1, 1, 1]}})"},
      {"Empty:TextLabel.world", true, 27,
       R"(    {"name": "Empty", "components": [{"type": "TextLabel", "world": true}]})"},
  };
  const std::string original = Loading();
  const std::vector<std::string> before = Lines(original);
  for (const OneLine& row : rows) {
    SCOPED_TRACE(row.path);
    // Every row starts again from the original text, so rows do not build on each other and can be
    // reordered or removed freely.
    std::string text = original;
    std::vector<FileProblem> problems;
    ASSERT_TRUE(EditSceneText(GameRegistry(), text, "a.json", {{row.path, row.value}}, problems))
        << (problems.empty() ? "" : problems[0].Text());
    std::vector<std::string> after = Lines(text);
    // An edit must not add or drop lines; this also has to hold before after[i] is read with an
    // index taken from before.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      if (static_cast<int>(i + 1) == row.line) {
        EXPECT_EQ(after[i], row.becomes);
      } else {
        EXPECT_EQ(after[i], before[i]) << "line " << i + 1 << " changed";
      }
    }
    EXPECT_EQ(text.back(), '\n');
  }
}

TEST(SceneEdit, SeveralEditsOneLineEachAndTheSameDocumentOtherwise) {
  std::string text = Loading();
  std::vector<FileProblem> problems;
  std::vector<SceneEdit> edits = {{"Box:BoxCollider.isTrigger", false},
                                  {"Box/Lid:TextLabel.fontSize", 12.5},
                                  {"Box:BoxCollider.isTrigger", true},  // the last one stays
                                  {"Box.localPosition", {0, 1, 0}}};
  ASSERT_TRUE(EditSceneText(GameRegistry(), text, "a.json", edits, problems));
  std::vector<std::string> before = Lines(Loading()), after = Lines(text);
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  // The two lines are 8, with Box's position, and 14, with the first Lid's fontSize.
  EXPECT_EQ(changed, 2);  // isTrigger came back to true
  // Comparing parsed documents checks the content whatever the spacing; the count of changed lines
  // above covers the layout.
  json expected = json::parse(Loading());
  expected["objects"][0]["position"] = {0, 1, 0};
  expected["objects"][0]["children"][0]["components"][0]["fontSize"] = 12.5;
  EXPECT_EQ(json::parse(text), expected);
}

// One edit that must be turned down. Each entry of words has to occur somewhere in the problems
// reported for it.
struct Refused {
  const char* path;
  json value;
  std::vector<std::string> words;
};

TEST(SceneEdit, EditsAFileCannotKeepAreRefusedAndTheTextStays) {
  // The rows go from paths that lead nowhere, through members that exist but cannot be kept in a
  // file, to values of the wrong kind. Box/Lid.position is refused because Lid is a child: its
  // file holds a place relative to Box, while the same path on the root Box is accepted in the
  // table above.
  const std::vector<Refused> rows = {
      {"Box:MeshRendrer.color", {1, 1, 1, 1}, {"MeshRendrer", "did you mean \"MeshRenderer\""}},
      {"Bx:MeshRenderer.color", {1, 1, 1, 1}, {"no object Bx", "did you mean \"Box\""}},
      {"Box/Lid[3].localScale", {1, 1, 1}, {"no object Box/Lid[3]"}},
      {"Box:MeshRenderer.colr", {1, 1, 1, 1}, {"colr", "did you mean \"color\""}},
      {"Box:TextLabel.text", "x", {"has no TextLabel", "MeshRenderer, BoxCollider"}},
      {"Box/Lid.position", {1, 1, 1}, {"world", "localPosition"}},
      {"Box.childCount", 3, {"childCount"}},
      {"Box/Lid:TextLabel.enableCulling", true, {"private state"}},
      {"Box.localPosition.y", 2, {"one whole member"}},
      {"time.gameTime", 2, {"timeScale"}},
      {"material:Rm._Fill", 1, {"no material Rm", "did you mean \"Rim\""}},
      // The value is checked as the scene reader checks it.
      {"Box:MeshRenderer.color", "red", {"a.json:10", "colour"}},
      {"Box:MeshRenderer.mesh", "cone", {"cone", "cube"}},
      {"Box/Lid:TextLabel.fontSize", "big", {"number"}},
      {"Camera:FollowCamera.target", {{"ref", "Nowhere"}}, {"Nowhere"}},
  };
  for (const Refused& row : rows) {
    SCOPED_TRACE(row.path);
    std::string text = Loading();
    std::vector<FileProblem> problems;
    EXPECT_FALSE(EditSceneText(GameRegistry(), text, "a.json", {{row.path, row.value}}, problems));
    // Refusal must leave the caller's string as it was, since it is edited in place and might be
    // saved afterwards.
    EXPECT_EQ(text, Loading());
    ASSERT_FALSE(problems.empty());
    std::string said;
    // All problems are joined before the search, so a row's words may be spread over several of
    // them.
    for (const FileProblem& p : problems) said += p.Text() + "\n";
    for (const std::string& w : row.words) {
      EXPECT_NE(said.find(w), std::string::npos) << "lacks \"" << w << "\":\n" << said;
    }
  }
}

TEST(SceneEdit, AFileThatDoesNotLoadIsNotMadeWorse) {
  std::string text = kScene;  // Pickup's second component has no type
  std::vector<FileProblem> problems;
  // The same edit is accepted in the one-line test, so here only the state of the file can be the
  // reason for refusing it.
  EXPECT_FALSE(EditSceneText(GameRegistry(), text, "a.json", {{"Box.active", false}}, problems));
  EXPECT_EQ(text, kScene);
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems[0].line, 26u) << problems[0].Text();
}

TEST(SceneEdit, ValuesReadAsTheFileWritesThem) {
  // Members come out in alphabetical order because nlohmann's json keeps objects sorted by key, so
  // "component" precedes "ref" whatever the input order.
  EXPECT_EQ(SceneValueText(json::parse(R"({"ref": "A/B", "component": "T[1]"})")),
            R"({"component": "T[1]", "ref": "A/B"})");
  EXPECT_EQ(SceneValueText(json(0.1)), "0.1");
  // Widened to double, 0.1f is about 0.100000001490116. The text has to be the short form that
  // reads back as the same float, not those digits.
  EXPECT_EQ(SceneValueText(json(double(0.1f))), "0.1");
  EXPECT_EQ(SceneValueText(json(1e-30)), "1e-30");
  EXPECT_EQ(SceneValueText(json(-0.0)), "-0");
  // JSON has no way to write NaN, so it becomes null; the negative zero above keeps its sign.
  EXPECT_EQ(SceneValueText(json(std::nan(""))), "null");
  EXPECT_EQ(SceneValueText(json(7)), "7");
  EXPECT_EQ(SceneValueText(json("a\nb")), "\"a\\nb\"");
  EXPECT_EQ(SceneValueText(json::array()), "[]");
}

}  // namespace
}  // namespace sc::test
