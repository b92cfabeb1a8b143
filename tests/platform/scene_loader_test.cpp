// Scene files through the loader and back out through script paths: every field kind as a
// designer writes it reads back as the trace shows it, references of every path form find
// their target, and a copy of a template keeps the references that pointed inside it inside
// the copy (plain, in lists, in records and in event lists).
#include "platform/files/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/calls/event_list.h"
#include "platform/files/query_read.h"
#include "platform/files/scene_path.h"
#include "platform/motion/easing.h"
#include "support/engine_world.h"
#include "support/every_kind.h"

namespace sc::test {
namespace {

using ::testing::HasSubstr;

// Farm/Row with three Crops (two of one name), a Shed on Farm/Shed with every kind set, and a
// template Cart whose references point inside it, at the scene and at another template.
constexpr const char* kScene = R"({
  "materials": { "Paint": { "colors": { "_Color": [1, 0, 0, 1] } } },
  "templates": [
    { "name": "Wheel" },
    { "name": "Cart",
      "components": [ { "type": "Shed",
        "target": { "ref": "." },
        "place": { "ref": "./Axle/Hub" },
        "twin": { "ref": "./Axle", "component": "Shed" },
        "prefab": { "template": "Wheel" },
        "crops": [ { "ref": "./Axle" }, { "ref": "Farm/Row/Crop[1]" }, { "ref": "./#0/#0" } ],
        "bin": { "size": 2, "at": { "ref": "./Axle" }, "stops": [ { "ref": "./Axle/Hub" } ] },
        "bins": [ { "at": { "ref": "Farm" } }, { "at": { "ref": "./Axle/Hub" } } ],
        "onFull": [
          { "target": { "ref": "./Axle", "component": "Shed" }, "call": "Add", "arg": 1 },
          { "target": { "ref": "./Axle/Hub" }, "call": "SetActive", "arg": false },
          { "target": { "ref": "Farm/Shed", "component": "Shed" }, "call": "Name", "arg": "cart" } ] } ],
      "children": [ { "name": "Axle", "components": [ { "type": "Shed" } ],
                      "children": [ { "name": "Hub" } ] } ] }
  ],
  "objects": [
    { "name": "Farm", "children": [
      { "name": "Row", "children": [ { "name": "Crop" }, { "name": "Bean" }, { "name": "Crop" } ] },
      { "name": "Shed", "components": [
        { "type": "Shed" },
        { "type": "Shed",
          "capacity": 2.5, "exact": 0.1, "count": -3, "open": true, "label": "+1",
          "uv": [0.5, 1], "spot": [1, 2.5, -3], "wave": [1, 2, 3, 4], "tint": [1, 0.5, 0],
          "turn": [0, 90, 0], "ease": "OutBounce", "grain": "Corn",
          "levels": [1, 2, 3], "points": [[0, 0, 0], [1, 2, 3]],
          "bin": { "size": 4, "at": { "ref": "Farm/Row/#1" }, "stops": [ { "ref": "Farm/Row" } ] },
          "bins": [ {}, { "size": 1 } ],
          "target": { "ref": "Farm/Row/Crop[1]" },
          "place": { "ref": "Farm/Row/#0" },
          "twin": { "ref": "Farm/Shed", "component": "Shed" },
          "paint": { "material": "Paint" },
          "prefab": { "template": "Cart" },
          "crops": [ { "ref": "Farm/Row/Crop" }, null, { "ref": "Later" } ],
          "onFull": [
            { "target": { "ref": "Farm/Shed", "component": "Shed[1]" }, "call": "Add", "arg": 2 },
            { "target": { "ref": "Farm/Shed", "component": "Shed[1]" }, "call": "Pick", "arg": "Egg" },
            { "target": { "ref": "Farm/Shed", "component": "Shed[1]" }, "call": "Link",
              "arg": { "ref": "Farm/Shed", "component": "Shed" } },
            { "target": { "ref": "Farm/Shed", "component": "Shed[1]" }, "call": "Open", "arg": false },
            { "target": { "ref": "Later" }, "call": "SetActive", "arg": false } ] } ] } ] },
    { "name": "Later" }
  ]
})";

// Loads kScene into a fresh world for each test and keeps the outcome in loaded and problems, so a
// test asserts loaded before it reads anything. Read takes a path text through ParseQueryPath and
// ReadQuery to JSON, the form the expectations are written in, while ShedAt hands out the live
// component for raising event lists and checking members directly. Tests that raise a list call
// Begin before it and Collect after it, then look at FaultText before the values.
class SceneLoaderTest : public ::testing::Test {
 protected:
  // The load runs in the constructor, where a fatal gtest assertion cannot be used, so its result
  // is stored and the tests assert it. RegisterShed has to run first, through w, since the scene
  // text names the type Shed.
  SceneLoaderTest() : w(RegisterShed) {
    Json doc = Json::parse(kScene);
    loaded = LoadSceneContent(*w.scene, doc, "farm.json", problems);
  }
  // A path that does not parse fails the test without stopping it and gives null, so a table loop
  // goes on to its other rows.
  Json Read(const std::string& path) {
    std::string error;
    auto p = ParseQueryPath(path, w.registry, &error);
    if (!p) {
      ADD_FAILURE() << path << ": " << error;
      return nullptr;
    }
    QueryValue v = ReadQuery(*w.scene, *p);
    // The error is checked apart from the value, because null is also a proper reading, such as
    // the empty entry in crops; without this a refused read could pass for one.
    EXPECT_EQ(v.error, "") << path;
    return v.value;
  }
  // Throws when the object or the k-th Shed is absent, as a reference cannot be null; gtest
  // reports the exception as a failure of the test. No root is passed to FindObject, so paths
  // starting with "." do not work here.
  Shed& ShedAt(const std::string& path, int k = 0) {
    std::string error;
    GameObject* o = FindObject(*w.scene, path, nullptr, &error);
    if (!o) throw std::logic_error(path + ": " + error);
    int seen = 0;
    for (auto& c : o->components()) {
      // seen grows only when the cast succeeds, so k counts Sheds from 0 and passes over other
      // component types. With k = 1 on Farm/Shed, the first Shed compares 0 with 1 and leaves seen
      // at 1, and the second matches.
      if (auto* s = dynamic_cast<Shed*>(c.get()); s && seen++ == k) return *s;
    }
    throw std::logic_error(path + " has no Shed");
  }

  EngineWorld w;
  std::vector<FileProblem> problems;
  bool loaded = false;
};

// Reads the second Shed of Farm/Shed member by member. The table also covers what a reading adds
// or changes: tint is written with three numbers and reads back with alpha 1, bin.at is written as
// Farm/Row/#1 and reads as Farm/Row/Bean, and stock, absent from the file, reads 0.
TEST_F(SceneLoaderTest, EveryKindReadsBackAsTheTraceWritesIt) {
  // The streamed text is built only when the assertion fails, so problems[0] is not touched after
  // a successful load.
  ASSERT_TRUE(loaded) << problems[0].Text();
  // Shed[1] is the second Shed on the object; the first one carries no fields in the file.
  const std::string shed = "Farm/Shed:Shed[1].";
  // read holds JSON text, so a string keeps its quotes inside the raw literal: "+1" with quotes is
  // the label, not a number.
  struct Row {
    const char* member;
    const char* read;
  } rows[] = {
      {"capacity", "2.5"},
      {"exact", "0.1"},
      {"count", "-3"},
      {"open", "true"},
      {"label", R"("+1")"},
      {"uv", "[0.5,1]"},
      {"spot", "[1,2.5,-3]"},
      {"spot.y", "2.5"},
      {"wave", "[1,2,3,4]"},
      {"wave.w", "4"},
      {"tint", "[1,0.5,0,1]"},
      {"tint.g", "0.5"},
      {"tint.a", "1"},
      {"ease", R"("OutBounce")"},
      {"grain", R"("Corn")"},
      {"levels", "[1,2,3]"},
      {"levels.count", "3"},
      {"levels[2]", "3"},
      {"points[1].z", "3"},
      {"bin", R"({"at":"Farm/Row/Bean","size":4,"stops":["Farm/Row"]})"},
      {"bin.at", R"("Farm/Row/Bean")"},
      {"bins", R"([{"at":null,"size":0,"stops":[]},{"at":null,"size":1,"stops":[]}])"},
      {"bins[1].size", "1"},
      {"bins.count", "2"},
      {"target", R"("Farm/Row/Crop[1]")"},
      {"place", R"("Farm/Row/Crop")"},
      {"twin", R"("Farm/Shed:Shed")"},
      {"paint", R"("Paint")"},
      {"prefab", R"("template:Cart")"},
      {"crops", R"(["Farm/Row/Crop",null,"Later"])"},
      {"onFull[0].target", R"("Farm/Shed:Shed[1]")"},
      {"onFull[1].arg", R"("Egg")"},
      {"onFull[2].arg", R"("Farm/Shed:Shed")"},
      {"onFull[4].target", R"("Later")"},
      {"onFull[4].arg", "false"},
      {"stock", "0"},
  };
  for (const Row& row : rows) {
    // Both sides are compared as JSON values, so spacing and the order of keys in the table, as in
    // the bin row, do not matter.
    EXPECT_EQ(Read(shed + row.member), Json::parse(row.read)) << row.member;
  }
  // turn stays out of the table because it is compared within 1e-3 and not for equality.
  Json turn = Read(shed + "turn");
  // Fatal, so that turn[1] is not indexed on something other than an array, such as the null Read
  // gives for a bad path.
  ASSERT_TRUE(turn.is_array());
  EXPECT_NEAR(turn[1].get<double>(), 90, 1e-3);
  // The component path itself, and the first of two of a type.
  EXPECT_EQ(Read("Farm/Shed:Shed[1]"), "Farm/Shed:Shed[1]");
  // A type without a number means the first of that type. Its count is 0 where the second Shed has
  // -3, so mixing up the two would show.
  EXPECT_EQ(Read("Farm/Shed:Shed.count"), 0);
}

// Raises the five calls of the second Shed's onFull, which pass an integer, an enum name, a
// component reference and two booleans, the last to an object instead of a component. The effects
// are then read from the members the calls change.
TEST_F(SceneLoaderTest, EventListsCallWithEachArgumentKind) {
  ASSERT_TRUE(loaded) << problems[0].Text();
  w.Begin();
  Shed& shed = ShedAt("Farm/Shed", 1);
  shed.onFull.Invoke(*w.scene);
  w.Collect();
  // Checked before the values, so a call that failed shows its own text ahead of the mismatches it
  // causes.
  EXPECT_EQ(w.FaultText(), "");
  EXPECT_EQ(shed.stock, 2);
  EXPECT_EQ(shed.picked, Grain::Egg);
  EXPECT_EQ(shed.twin.get(), &ShedAt("Farm/Shed", 0));
  // The file sets open to true, so false here can only come from the call.
  EXPECT_FALSE(shed.open);
  EXPECT_EQ(Read("Later.active"), false);
}

// Makes two copies and checks the second. A reference left in the template would read as
// template:Cart/..., and one tied to the first copy as Cart/..., so either mistake is visible in
// the path.
TEST_F(SceneLoaderTest, ACopyOfATemplateKeepsItsInnerReferencesInsideTheCopy) {
  ASSERT_TRUE(loaded) << problems[0].Text();
  w.Begin();
  GameObject* cart = w.scene->FindTemplate("Cart");
  // Fatal, since the pointer is dereferenced by the two Instantiate calls below.
  ASSERT_NE(cart, nullptr);
  w.scene->Instantiate(*cart);
  w.scene->Instantiate(*cart);
  // Copies go last among the roots, under the template's name: Cart and Cart[1].
  EXPECT_EQ(Read("#2.name"), "Cart");
  // Farm and Later are roots 0 and 1, which puts the two copies at 2 and 3.
  EXPECT_EQ(Read("#3.name"), "Cart");
  // References written with "." move to the copy, while Farm, Farm/Row/Crop[1], Farm/Shed and the
  // template Wheel stay what they were. The crops row holds both sorts in one list, and its
  // "./#0/#0" goes to the first child, Axle, then to that one's first child, Hub.
  struct Row {
    const char* member;
    const char* read;
  } rows[] = {
      {"target", R"("Cart[1]")"},
      {"place", R"("Cart[1]/Axle/Hub")"},
      {"twin", R"("Cart[1]/Axle:Shed")"},
      {"prefab", R"("template:Wheel")"},
      {"crops", R"(["Cart[1]/Axle","Farm/Row/Crop[1]","Cart[1]/Axle/Hub"])"},
      {"bin", R"({"at":"Cart[1]/Axle","size":2,"stops":["Cart[1]/Axle/Hub"]})"},
      {"bins[0].at", R"("Farm")"},
      {"bins[1].at", R"("Cart[1]/Axle/Hub")"},
      {"onFull[0].target", R"("Cart[1]/Axle:Shed")"},
      {"onFull[1].target", R"("Cart[1]/Axle/Hub")"},
      {"onFull[2].target", R"("Farm/Shed:Shed")"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Read(std::string("Cart[1]:Shed.") + row.member), Json::parse(row.read)) << row.member;
  }
  // The template itself still points into the template.
  EXPECT_EQ(Read("template:Cart:Shed.place"), "template:Cart/Axle/Hub");

  // Raising the copy's list acts on the copy, not on the template or the other copy.
  ShedAt("Cart[1]").onFull.Invoke(*w.scene);
  // The list made three calls: Add with 1 on the copy's Axle, SetActive with false on its Hub, and
  // Name with "cart" on the first Shed of Farm/Shed, which lies outside the template.
  w.Collect();
  EXPECT_EQ(w.FaultText(), "");
  EXPECT_EQ(ShedAt("Cart[1]/Axle").stock, 1);
  // The path Cart is the first copy. Its own list was not raised, so its stock stays 0.
  EXPECT_EQ(ShedAt("Cart/Axle").stock, 0);
  EXPECT_EQ(Read("Cart[1]/Axle/Hub.active"), false);
  EXPECT_EQ(Read("Cart/Axle/Hub.active"), true);
  EXPECT_EQ(Read("template:Cart/Axle/Hub.active"), true);
  EXPECT_EQ(Read("Farm/Shed:Shed.label"), "cart");
}

// Puts mistakes of many kinds in one file, so it also shows that loading goes on after a problem.
// Some differ only in where they stand: Rice is refused both as a field and as a call argument.
// stock is refused although 3 is an integer, since a file may not set it even though a query can
// read it.
TEST(SceneLoaderProblems, EveryProblemOfAFileIsReportedWithItsPath) {
  EngineWorld w(RegisterShed);
  Json doc = Json::parse(R"({
    "materials": { "Paint": { "floats": { "_Fill": true } } },
    "objects": [
      { "name": "A", "components": [
        { "type": "Shed", "grain": "Rice", "ease": "OutBouncy", "count": 1.5,
          "stock": 3, "crops": [ { "ref": "A" }, { "ref": "B[4]" }, 3 ],
          "bin": { "size": "big", "depth": 1 },
          "onFull": [ { "target": { "ref": "A", "component": "Shed" }, "call": "Pick", "arg": "Rice" },
                      { "target": { "ref": "A", "component": "Shed" }, "call": "Nope" } ] },
        { "type": "Shed", "twin": { "ref": "A", "component": "Shed[5]" } } ] },
      { "name": "B", "position": [1, 2] } ]
  })");
  std::vector<FileProblem> problems;
  EXPECT_FALSE(LoadSceneContent(*w.scene, doc, "f.json", problems));
  std::vector<std::string> texts;
  // Place and message are joined so that one text can be matched for both.
  for (const FileProblem& p : problems) texts.push_back(p.where + ": " + p.message);
  const std::vector<std::string> wanted = {
      "materials.Paint.floats._Fill: expected a number",
      "objects[1].position: expected a vector [x, y, z]",
      "objects[0].components[0].grain: expected a name of Grain (Cane, Corn, Egg)",
      "objects[0].components[0].ease: expected a name",
      "objects[0].components[0].count: expected an integer",
      "objects[0].components[0].stock: \"stock\" of Shed is private state",
      "objects[0].components[0].crops[1]: path does not resolve: no object \"B\" number 4",
      "objects[0].components[0].crops[2]: expected a reference object",
      "objects[0].components[0].bin.size: expected an integer",
      "objects[0].components[0].bin.depth: unknown field \"depth\" of Bin",
      "objects[0].components[0].onFull[0].arg: expected a name of Grain",
      "objects[0].components[0].onFull[1].call: unknown operation \"Nope\" of Shed",
      "objects[0].components[1].twin: \"A\" has no Shed[5]",
  };
  // The order of the problems is left free; a wanted text only has to be found somewhere in the
  // list.
  for (const std::string& w : wanted) {
    bool found = false;
    // rfind from position 0 matches only at the start of the text, so a wanted entry may leave out
    // the end of a longer message.
    for (const std::string& t : texts) found = found || t.rfind(w, 0) == 0;
    EXPECT_TRUE(found) << "missing: " << w << "\n" << ::testing::PrintToString(texts);
  }
  // The search above cannot notice extra problems, so the count has to agree as well.
  EXPECT_EQ(texts.size(), wanted.size()) << ::testing::PrintToString(texts);
}

// A file whose own objects and components pass the scene's budget is one problem, at the first
// that does not fit; nothing after it is made.
TEST(SceneLoaderProblems, AFilePastTheScenesBudgetStopsAtTheFirstPartThatDoesNotFit) {
  EngineWorld w(RegisterShed);
  Json doc = Json::parse(R"({"objects": [
      { "name": "A", "components": [ { "type": "Shed" }, { "type": "Shed" }, { "type": "Shed" } ] },
      { "name": "B", "components": [ { "type": "Shed" } ] } ]})");
  // A second world measures what one Shed costs, so the measuring adds nothing to the budget of
  // the scene under test.
  EngineWorld other(RegisterShed);
  // If a Shed cost 100, the limit would leave 250 beyond the object: two fit with 200, and the
  // third would need 300.
  size_t shed = Scene::BudgetOf(other.AddTo<Shed>("Fresh"));
  // Room for the object and two and a half of its components.
  w.scene->SetBudgetLimit(w.scene->budgetBytes() + Scene::BudgetOfObject("A") + shed * 5 / 2);
  std::vector<FileProblem> problems;
  EXPECT_FALSE(LoadSceneContent(*w.scene, doc, "f.json", problems));
  // One problem, although A's third Shed and the whole of B are left out: loading stops here
  // instead of collecting more.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].where, "objects[0].components[2]");
  EXPECT_THAT(problems[0].message, HasSubstr("more than its budget"));
  // A was made before the limit was met and stays in the scene; B was not made.
  EXPECT_EQ(w.scene->objectCount(), 1u);
  EXPECT_LE(w.scene->budgetBytes(), w.scene->budgetLimit());
}

// A note is a comment on an object or a component, as in scripts: read past, but a text.
TEST(SceneLoaderProblems, NotesAreCommentsAndMustBeTexts) {
  EngineWorld w(RegisterShed);
  Json doc = Json::parse(R"({"objects": [
      { "name": "A", "note": "the shed", "components": [ { "type": "Shed", "note": "full" } ] },
      { "name": "B", "note": 3, "components": [ { "type": "Shed", "note": [] } ] } ]})");
  std::vector<FileProblem> problems;
  EXPECT_FALSE(LoadSceneContent(*w.scene, doc, "f.json", problems));
  std::vector<std::string> texts;
  for (const FileProblem& p : problems) texts.push_back(p.where + ": " + p.message);
  // The whole list is compared, order included, so A's two text notes are also shown to raise
  // nothing.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "objects[1].note: expected a text (a note is a comment), found 3",
                       "objects[1].components[0].note: expected a text (a note is a comment), "
                       "found []"}));
}

// Beside its JSON path, each problem names the objects and the component it stands in, down to
// the last object whose name a path can reach; an entry that made no component is not counted.
TEST(SceneLoaderProblems, EachProblemNamesTheObjectsAndComponentItStandsIn) {
  EngineWorld w(RegisterShed);
  // "B/x" and "#1" are names no path can express, as "/" separates steps and "#" starts a child
  // index. The objects under them test how far a name can go.
  Json doc = Json::parse(R"({
    "templates": [ { "name": "T", "children": [
      { "name": "Leaf", "components": [ { "type": "Shed", "count": "t" } ] } ] } ],
    "objects": [
      { "name": "A", "components": [
          { "type": "Nope" }, { "type": "Shed" }, 7, { "type": "Shed", "count": "a" } ],
        "children": [
          { "name": "B", "position": [1], "children": [
            { "name": "C", "components": [ { "type": "Shed", "count": "c" } ] } ] },
          { "name": "B/x", "children": [ { "name": "D", "position": [1] } ] } ] },
      { "name": "#1", "components": [ { "type": "Shed", "count": "z" } ] } ]
  })");
  std::vector<FileProblem> problems;
  EXPECT_FALSE(LoadSceneContent(*w.scene, doc, "f.json", problems));
  // Keyed by JSON path, so the order in which problems are reported does not matter.
  std::map<std::string, std::string> names;
  for (const FileProblem& p : problems) names[p.where] = p.name;
  // Of A's four component entries, Nope and 7 make nothing, so the entry at index 3 is the second
  // Shed and is named A:Shed[1]. Below "B/x" the name stops at A and continues as a JSON path. The
  // root "#1" has no reachable object above it, so its name is empty.
  const std::map<std::string, std::string> wanted = {
      {"templates[0].children[0].components[0].count", "template:T/Leaf:Shed.count"},
      {"objects[0].components[0].type", "A.components[0].type"},
      {"objects[0].components[2]", "A.components[2]"},
      {"objects[0].components[3].count", "A:Shed[1].count"},
      {"objects[0].children[0].position", "A/B.position"},
      {"objects[0].children[0].children[0].components[0].count", "A/B/C:Shed.count"},
      {"objects[0].children[1].name", "A.children[1].name"},
      {"objects[0].children[1].children[0].position", "A.children[1].children[0].position"},
      {"objects[1].name", ""},
      {"objects[1].components[0].count", ""},
  };
  EXPECT_EQ(names, wanted);
}

// A key given twice is named by its full path wherever it stands, and the later value is kept.
TEST(SceneText, AKeyGivenTwiceIsNamedByItsPath) {
  std::vector<FileProblem> problems;
  std::optional<Json> doc = ParseJsonText(R"({"objects": [{"name": "A"},
      {"name": "B", "children": [[], [{"k": 1, "j": 0, "k": 2}]]}], "objects": [3]})",
                                          "f.json", kSceneLimits, problems);
  // A repeated key is reported, yet the document is still returned.
  ASSERT_TRUE(doc);
  std::vector<std::string> where;
  for (const FileProblem& p : problems) where.push_back(p.where);
  // Order counts here: the repeated k stands inside the first objects value and is met before the
  // second objects key. It stays reported although that first value is then replaced.
  EXPECT_THAT(where, ::testing::ElementsAre("objects[1].children[1][0].k", "objects"));
  EXPECT_EQ(*doc, Json::parse(R"({"objects": [3]})"));
}

// Lines and columns of many paths at once, asked in any order: a missing key is placed at the
// value that should hold it, a path outside the text at nothing.
TEST(SceneText, ValuePositionsPlaceEachPathWhateverTheOrderAsked) {
  const std::string text = "{\"a\": [1,\n  {\"b\": 2}],\n\"c\": {\n \"d\": \"x\"}}";
  std::vector<std::pair<std::string, std::pair<size_t, size_t>>> rows = {
      {"c.d", {4, 7}},  {"a[1].b", {2, 9}},    {"a", {1, 7}},
      {"a[0]", {1, 8}}, {"c.missing", {3, 6}}, {"z", {0, 0}},
  };
  std::vector<std::string> paths;
  for (const auto& row : rows) paths.push_back(row.first);
  std::vector<std::pair<size_t, size_t>> at = ValuePositions(text, paths);
  // Fatal, because the loop indexes at by the rows; the answers come in the order the paths were
  // asked.
  ASSERT_EQ(at.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(at[i], rows[i].second) << rows[i].first;
}

}  // namespace
}  // namespace sc::test
