// Object and component paths as scene files and scripts write them, and the way each kind
// of wrong path is explained.
#include "platform/files/scene_path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "probe.h"

namespace sc::test {
namespace {

using ::testing::HasSubstr;

// Builds a small tree with repeated names and looks paths up in it. The first Farm holds Field,
// Field and Barn, the second Field holds a Crop with three components, a second root is also named
// Farm, and the template Pickup holds Glow. Find turns a lookup into text, either the found
// object's own path or the error, so tables can state both outcomes as strings.
class ScenePathTest : public ::testing::Test {
 protected:
  ScenePathTest() : w(RegisterProbes) {
    GameObject& farm = w.Object("Farm");
    w.Object("Field", &farm);
    GameObject& second = w.Object("Field", &farm);
    w.Object("Barn", &farm);
    GameObject& crop = w.Object("Crop", &second);
    // The order of adding matters: the two Probes end up at component indexes 0 and 2 with a
    // QuietProbe between them, so Probe[1] is not components()[1].
    w.Add<Probe>(crop);
    w.Add<QuietProbe>(crop);
    w.Add<Probe>(crop);
    w.Object("Farm");
    GameObject& pickup = w.scene->CreateTemplate("Pickup");
    w.Object("Glow", &pickup);
  }
  // Gives the object's own path and not the one asked for, so Farm/#2 comes back as Farm/Barn.
  // root is what "." stands for.
  std::string Find(std::string_view path, GameObject* root = nullptr) {
    std::string error;
    GameObject* o = FindObject(*w.scene, path, root, &error);
    return o ? o->Path() : "error: " + error;
  }
  // Dereferences without a check, relying on the tree the constructor made.
  GameObject& Crop() { return *FindObject(*w.scene, "Farm/Field[1]/Crop", nullptr, nullptr); }
  EngineWorld w;
};

TEST_F(ScenePathTest, PathsFindTheirObject) {
  GameObject* pickup = w.scene->FindTemplate("Pickup");
  // "#" counts all children while [k] counts only those of one name: Farm/#1 is the second Field,
  // and Farm/Field[0] reads back without its number.
  struct Row {
    const char* path;
    GameObject* root;
    const char* found;
  } rows[] = {
      {"Farm", nullptr, "Farm"},
      {"Farm[1]", nullptr, "Farm[1]"},
      {"Farm/Field", nullptr, "Farm/Field"},
      {"Farm/Field[0]", nullptr, "Farm/Field"},
      {"Farm/Field[1]/Crop", nullptr, "Farm/Field[1]/Crop"},
      {"Farm/#2", nullptr, "Farm/Barn"},
      {"Farm/#1/#0", nullptr, "Farm/Field[1]/Crop"},
      {"template:Pickup", nullptr, "template:Pickup"},
      {"template:Pickup/Glow", nullptr, "template:Pickup/Glow"},
      {".", pickup, "template:Pickup"},
      {"./Glow", pickup, "template:Pickup/Glow"},
  };
  for (const Row& row : rows) EXPECT_EQ(Find(row.path, row.root), row.found) << row.path;
}

TEST_F(ScenePathTest, AWrongPathSaysWhichStepFailed) {
  // Barn fails because a first step looks only among the roots, and Pickup because a template
  // needs its prefix. An unclosed bracket is taken as part of the name, while [a] or a number too
  // large is refused as a malformed step.
  struct Row {
    const char* path;
    const char* error;
  } rows[] = {
      {"", "the path is empty"},
      {"Barn", "no object named \"Barn\""},
      {"Farm/Field[2]", "no object \"Field\" number 2 (found 2)"},
      {"Farm/#3", "no child at index 3 (there are 3)"},
      {"Farm/#x", "not a child index"},
      {"Farm/#-1", "not a child index"},
      {"Farm/", "the path ends with /"},
      {"Farm//Field", "not a name"},
      {"Farm/Field[", "no object named \"Field[\""},
      {"Farm/Field[a]", "not a name or Name[k]"},
      {"Farm/Field[99999999999]", "not a name or Name[k]"},
      {".", "only meaningful inside a template"},
      {"./Glow", "only meaningful inside a template"},
      {"Pickup", "no object named \"Pickup\""},
  };
  for (const Row& row : rows) {
    EXPECT_THAT(Find(row.path), HasSubstr(row.error)) << row.path;
  }
  // The error pointer may be null; the lookup then just gives null.
  EXPECT_EQ(FindObject(*w.scene, "Barn", nullptr, nullptr), nullptr);
}

TEST_F(ScenePathTest, ComponentsByTypeAndPlace) {
  GameObject& crop = Crop();
  std::string error;
  EXPECT_EQ(FindComponent(*w.scene, crop, "Probe", &error), crop.components()[0].get());
  EXPECT_EQ(FindComponent(*w.scene, crop, "Probe[1]", &error), crop.components()[2].get());
  EXPECT_EQ(FindComponent(*w.scene, crop, "QuietProbe", &error), crop.components()[1].get());
  // PathOf counts within the type as FindComponent does, so its result leads back to the same
  // component.
  EXPECT_EQ(w.scene->PathOf(*crop.components()[2]), "Farm/Field[1]/Crop:Probe[1]");
  EXPECT_EQ(w.scene->PathOf(*crop.components()[1]), "Farm/Field[1]/Crop:QuietProbe");
  // Probe[2] names a registered type with too few on the object, while Tractor is no registered
  // type; the two get different errors.
  struct Row {
    const char* spec;
    const char* error;
  } rows[] = {
      {"Probe[2]", "has no Probe[2]"},      {"Tractor", "unknown component type \"Tractor\""},
      {"Probe[", "unknown component type"}, {"[1]", "not a component type"},
      {"", "not a component type"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FindComponent(*w.scene, crop, row.spec, &error), nullptr) << row.spec;
    EXPECT_THAT(error, HasSubstr(row.error)) << row.spec;
  }
}

// A level wide enough to be indexed (roots, a big parent's children, templates) finds through
// the index what a plain walk finds, with the same error when a name or number is not there.
TEST(ScenePathIndex, WideLevelsFindWhatAWalkFinds) {
  EngineWorld w(RegisterProbes);
  // Forty rounds over six names give 20 Crops, 13 Beans and 7 Peas. Crop[19] and Pea[6] are
  // therefore the last of their name, and Crop[20], Bean[13] and Pea[7] are just past the end.
  const char* names[] = {"Crop", "Bean", "Crop", "Pea", "Crop", "Bean"};
  GameObject& field = w.Object("Field");
  for (int i = 0; i < 40; ++i) {
    w.Object(names[i % 6]);
    w.Object(names[i % 6], &field);
    w.scene->CreateTemplate(names[i % 6]);
  }
  // One index serves all the lookups below, and it is first used when the tree is complete.
  NameIndex index;
  for (const char* path :
       {"Crop", "Crop[19]", "Crop[20]", "Bean[13]", "Bean[14]", "Pea", "Pea[6]", "Pea[7]", "Rye",
        "Field", "Field/Crop[3]", "Field/Pea[6]", "Field/Bean[14]", "Field/Rye", "#5",
        "template:Crop[19]", "template:Bean[0]", "template:Pea[7]", "template:Rye"}) {
    std::string walked, indexed;
    GameObject* plain = FindObject(*w.scene, path, nullptr, &walked);
    GameObject* found = FindObject(*w.scene, path, nullptr, &indexed, &index);
    // Addresses are compared, so a hit must be the same object among many of one name, and a miss
    // must be null both ways.
    EXPECT_EQ(found, plain) << path;
    EXPECT_EQ(indexed, walked) << path;
  }
}

}  // namespace
}  // namespace sc::test
