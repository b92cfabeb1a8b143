// Scenes that include files of templates and materials (prefabs): what they give a scene, the
// order they load in, where their problems are reported, and the files a scene may not name.
#include "platform/files/scene_includes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/view/camera.h"
#include "platform/files/engine_types.h"
#include "platform/files/registry.h"
#include "platform/view/renderer.h"
#include "platform/files/scene_loader.h"
#include "support/engine_world.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A private folder per test, so parallel runs never share a file.
class Folder {
 public:
  // mkdtemp creates the folder and writes its real name over the six X's in place, so `pattern`
  // has to be a writable string and holds the finished path only after the call. If no folder can
  // be made the run aborts, because every later write would land at a path that does not exist.
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "sc_includes_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~Folder() {
    // The overload that takes an error code reports failure through it, so a file that cannot be
    // removed does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Writes `text` at `name` (folders made as needed); returns the path.
  std::string Write(const std::string& name, const std::string& text) const {
    fs::path p = path_ / name;
    fs::create_directories(p.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned. Binary mode keeps the bytes as given, which the columns and
    // byte counts expected below rely on. An existing file is replaced, and several tests use that
    // to change a file between checks.
    std::ofstream(p, std::ios::binary) << text;
    return p.generic_string();
  }
  std::string Path(const std::string& name) const { return (path_ / name).generic_string(); }

 private:
  fs::path path_;
};

// Every problem `validate` would print for the scene at `path`, with the folder's name cut off.
std::vector<std::string> Problems(const Folder& folder, const std::string& path) {
  Registry registry;
  RegisterEngineTypes(registry);
  std::vector<std::string> out;
  // Joining an empty name leaves a trailing slash, so the prefix takes the separator with it and
  // "<folder>/level.json" becomes "level.json".
  std::string prefix = folder.Path("");
  for (const FileProblem& p : ValidateSceneFile(registry, path)) {
    std::string text = p.Text();
    // One message can hold the folder several times, as the chain of an include cycle does. Each
    // pass erases one occurrence and searches again from the start; the text shrinks every time,
    // so the loop ends.
    for (size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
    out.push_back(text);
  }
  return out;
}

// A prefab file: one template whose camera follows its own body, and a material.
constexpr const char* kCart = R"({
  "materials": { "Paint": { "colors": { "_Color": [1, 0, 0, 1] } } },
  "templates": [
    { "name": "Cart",
      "components": [ { "type": "FollowCamera", "target": { "ref": "./Body" } } ],
      "children": [ { "name": "Body",
                      "components": [ { "type": "MeshRenderer", "materials": [ { "material": "Paint" } ] } ] } ] }
  ]
})";

// Templates arrive depth first: carts.json first pulls in wheel.json, then adds Cart, and the
// level adds Own last. IncludedFiles lists the files in another order, each before the files it
// includes, so carts.json stands ahead of wheel.json there.
TEST(SceneIncludes, AnIncludedFileGivesItsTemplatesAndMaterialsBeforeTheScenesOwn) {
  Folder folder;
  // level.json -> prefabs/carts.json -> parts/wheel.json (beside carts.json), and the level
  // names the wheel's file again: it loads once.
  folder.Write("prefabs/carts.json",
               std::string(kCart).replace(1, 0, R"( "include": ["parts/wheel.json"],)"));
  folder.Write("prefabs/parts/wheel.json", R"({"templates": [{"name": "Wheel"}]})");
  std::string level = folder.Write("level.json", R"({
    "include": ["prefabs/carts.json", "prefabs/../prefabs/parts/wheel.json"],
    "templates": [ { "name": "Own" } ],
    "objects": [ { "name": "Sign", "components": [
      { "type": "MeshRenderer", "materials": [ { "material": "Paint" } ] } ] } ] })");
  // The same file goes through validation first and is then loaded for real, so both ways of
  // reading includes are held to the same scene.
  EXPECT_THAT(Problems(folder, level), ElementsAre());

  EngineWorld w;
  std::vector<FileProblem> problems;
  std::optional<Json> doc = ReadSceneFile(level, problems);
  ASSERT_TRUE(doc);
  ASSERT_TRUE(LoadSceneContent(*w.scene, *doc, level, problems));
  std::vector<std::string> names;
  for (GameObject* t : w.scene->templates()) names.push_back(t->name());
  EXPECT_THAT(names, ElementsAre("Wheel", "Cart", "Own"));
  EXPECT_THAT(IncludedFiles(*doc, level), ElementsAre(folder.Path("prefabs/carts.json"),
                                                      folder.Path("prefabs/parts/wheel.json")));

  // The scene's renderer shares the included material; a copy of the included template keeps
  // its reference inside the copy.
  ASSERT_EQ(w.scene->roots().size(), 1u);
  GameObject* sign = w.scene->roots()[0];
  // Comparing pointers proves that the renderer uses the very material the scene holds, not an
  // equal copy of it.
  EXPECT_EQ(sign->GetComponent<MeshRenderer>()->sharedMaterial(), w.scene->FindMaterial("Paint"));
  GameObject& copy = w.scene->Instantiate(*w.scene->FindTemplate("Cart"));
  // The template's "./Body" must end up at the Body under the copy. If the reference were copied
  // unchanged, it would still point at the Body inside the template.
  EXPECT_EQ(copy.GetComponent<FollowCamera>()->target.get(), &copy.transform().GetChild(0));
}

TEST(SceneIncludes, ProblemsOfAnIncludedFileAreReportedAtItsOwnPlace) {
  Folder folder;
  folder.Write("prefabs/cart.json", R"({ "templates": [
    { "name": "Cart", "components": [ { "type": "FollowCamera", "heigth": 8 } ] } ],
  "objects": [] })");
  std::string level = folder.Write("level.json", R"({ "include": ["prefabs/cart.json"],
  "objects": [ { "name": "A", "position": [0, 1] } ] })");
  EXPECT_THAT(
      Problems(folder, level),
      ElementsAre(
          HasSubstr("prefabs/cart.json:2:75: template:Cart:FollowCamera.heigth at "
                    "templates[0].components[0].heigth: unknown field \"heigth\" of FollowCamera; "
                    "did you mean \"height\"?"),
          "prefabs/cart.json:3:14: objects: unknown key \"objects\" of an included file (its keys: "
          "include, materials, templates; objects and settings belong to the scene that "
          "includes it)",
          "level.json:2:43: A.position at objects[0].position: expected a vector [x, y, z], found "
          "[0,1]"));
}

// The problem is reported once, at the entry that closes the loop, here the one in b.json and not
// the one in level.json that led there. The folder "sub" is never made, yet "sub/../a.json" is
// recognised as a.json. The scene itself counts as a link of the chain, so a file naming itself is
// caught at its first entry.
TEST(SceneIncludes, AFileThatIncludesItselfIsRefusedWithTheChain) {
  Folder folder;
  folder.Write("a.json", R"({"include": ["b.json"]})");
  folder.Write("b.json", R"({"include": ["sub/../a.json"]})");
  folder.Write("self.json", R"({"include": ["self.json"]})");
  std::string level = folder.Write("level.json", R"({"include": ["a.json"]})");
  EXPECT_THAT(Problems(folder, level),
              ElementsAre("b.json:1:14: include[0]: a file may not include itself, directly or "
                          "through others: level.json → a.json → b.json → a.json"));
  EXPECT_THAT(Problems(folder, folder.Path("self.json")),
              ElementsAre("self.json:1:14: include[0]: a file may not include itself, directly "
                          "or through others: self.json → self.json"));
}

TEST(SceneIncludes, EntriesAndFilesThatCannotBeIncludedAreProblemsWhereTheyAreNamed) {
  struct Case {
    const char* name;
    std::string include;  // the scene's include value
    // Pasted directly behind the include value, so a text that is not empty has to begin with a
    // comma.
    std::string extra;    // more keys of the scene
    // The whole expected message, with the test folder already cut off by Problems.
    std::string problem;
  };
  Folder folder;
  // Its template Cart and material Paint are the names the last two cases define a second time.
  folder.Write("cart.json", kCart);
  folder.Write("list.json", R"([{"name": "Cart"}])");
  folder.Write("broken.json", "{\"templates\": [,]}");
  // This file is here so that "sub" exists as a folder for the case that names one.
  folder.Write("sub/cart.json", kCart);
  // Column 13 is the include value and column 14 its first entry, since `{"include": [` is 13
  // characters long. In both clashes of names column 51 is the value in the scene's own text: the
  // second "Cart", or the braces behind "Paint". A file of the wrong overall shape, such as
  // list.json, is named without line and column.
  const std::vector<Case> cases = {
      {"not a list", R"("cart.json")", "",
       R"(level.json:1:13: include: expected a list of file names ["prefabs/player.json", ...], found "cart.json")"},
      {"not a name", R"([3])", "",
       "level.json:1:14: include[0]: expected a file name relative to this file, found 3"},
      {"an empty name", R"([""])", "",
       "level.json:1:14: include[0]: expected a file name relative to this file, found \"\""},
      {"an absolute path (its folder is cut off here)", "[\"" + folder.Path("cart.json") + "\"]",
       "",
       "level.json:1:14: include[0]: an included file is named relative to the file that "
       "includes it, not by an absolute path: \"cart.json\""},
      {"no such file", R"(["crat.json"])", "",
       "level.json:1:14: include[0]: the included file \"crat.json\" cannot be opened (is "
       "the name right?)"},
      {"a folder", R"(["sub"])", "",
       "level.json:1:14: include[0]: the included file \"sub\" is a folder, not a file"},
      {"a device", R"(["../../../../../../../../dev/null"])", "",
       "level.json:1:14: include[0]: the included file \"/dev/null\" is not a plain file"},
      {"not an object", R"(["list.json"])", "",
       R"(list.json: expected an included file {"templates": [...], "materials": {...}}, found [{"name":"Cart"}])"},
      {"not JSON", R"(["broken.json"])", "",
       "broken.json:1:16: not valid JSON: syntax error while parsing value - unexpected ','; "
       "expected '[', '{', or a literal"},
      {"a template of an included name", R"(["cart.json"])", R"(, "templates": [{"name": "Cart"}])",
       "level.json:1:51: templates[0].name: the template \"Cart\" already comes from cart.json; "
       "a scene has one template of each name"},
      {"a material of an included name", R"(["cart.json"])", R"(, "materials": {"Paint": {}})",
       "level.json:1:51: materials.Paint: the material \"Paint\" already comes from cart.json; "
       "a scene has one material of each name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites level.json, so the cases can share one folder.
    std::string level = folder.Write("level.json", "{\"include\": " + c.include + c.extra + "}");
    // Exactly one problem is expected, so a refused entry must not set off further messages.
    EXPECT_THAT(Problems(folder, level), ElementsAre(c.problem));
  }
}

TEST(SceneIncludes, EveryIncludedFileCountsTowardsTheScenesLimits) {
  Folder folder;
  // A chain of files, each including the next: the 64th loads, the 65th is one too many.
  for (size_t i = 1; i <= kMaxIncludedFiles + 1; ++i) {
    folder.Write("f" + std::to_string(i) + ".json",
                 R"({"include": ["f)" + std::to_string(i + 1) + R"(.json"]})");
  }
  // The loop left f65.json naming f66.json, which is never written. Emptying it ends the chain
  // there, so the limit is the only thing left to report.
  folder.Write("f" + std::to_string(kMaxIncludedFiles + 1) + ".json", "{}");
  EXPECT_THAT(Problems(folder, folder.Write("level.json", R"({"include": ["f1.json"]})")),
              ElementsAre("f64.json:1:14: include[0]: a scene includes at most 64 files, counting "
                          "what they include; \"f65.json\" would be one more"));
  // With f64.json empty the chain is f1 to f64, exactly 64 files. This passes, which also shows
  // that the scene's own file is not counted.
  folder.Write("f64.json", "{}");
  EXPECT_THAT(Problems(folder, folder.Path("level.json")), ElementsAre());

  // Two files each within the byte limit, over it together.
  std::string padding(kSceneLimits.maxBytes / 2 + 1, ' ');
  // Spaces are valid JSON between tokens and after the closing brace, so both files stay well
  // formed. With a limit of 16777216 the padding is 8388609 bytes: either file alone is far below
  // the limit, but the two paddings together already exceed it by 2.
  folder.Write("big.json", "{" + padding + "}");
  std::string level = folder.Write("big_level.json", "{\"include\": [\"big.json\"]}" + padding);
  std::vector<std::string> problems = Problems(folder, level);
  // Stops the test here if there is no problem, since the lines below read the first one.
  ASSERT_EQ(problems.size(), 1u);
  // The two checks leave out the total between them, so the test does not depend on the exact byte
  // count.
  EXPECT_THAT(problems[0], HasSubstr("big_level.json:1:14: include[0]: with \"big.json\" the "
                                     "scene's files hold "));
  EXPECT_THAT(problems[0], HasSubstr("bytes together, more than the 16777216 a scene and the "
                                     "files it includes may hold"));
}

}  // namespace
}  // namespace sc::test
