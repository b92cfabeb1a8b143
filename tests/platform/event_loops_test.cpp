// validate's warning about event lists wired to raise one another in a loop: what the file
// shows (operations that declare the lists they raise) and nothing it does not.
#include "platform/event_loops.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine_types.h"
#include "platform/registry.h"
#include "platform/scene_loader.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A button object whose onClick calls each of `calls`: {target object, operation[, arg]}.
Json ButtonObject(const std::string& name, const std::vector<Json>& calls) {
  Json entries = Json::array();
  for (const Json& c : calls) entries.push_back(c);
  return {{"name", name},
          {"components", Json::array({{{"type", "TextLabel"}},
                                      {{"type", "Button"}, {"onClick", std::move(entries)}}})}};
}

Json Click(const std::string& target) {
  return {{"target", {{"ref", target}, {"component", "Button"}}}, {"call", "Click"}};
}

class EventLoopsTest : public ::testing::Test {
 protected:
  EventLoopsTest() { RegisterEngineTypes(registry); }
  ~EventLoopsTest() override { fs::remove(path); }
  // Validates a scene of `objects`; the problems must be none, the warnings are returned.
  std::vector<FileProblem> Warnings(const std::vector<Json>& objects) {
    Json scene = {{"objects", Json::array()}};
    for (const Json& o : objects) scene["objects"].push_back(o);
    std::ofstream(path) << scene.dump(2);
    std::vector<FileProblem> warnings;
    std::vector<FileProblem> problems = ValidateSceneFile(registry, path, warnings);
    for (const FileProblem& p : problems) ADD_FAILURE() << p.Text();
    return warnings;
  }

  Registry registry;
  std::string path = (fs::temp_directory_path() / "sc_event_loops.scene.json").string();
};

TEST_F(EventLoopsTest, AListThatReachesItselfIsOneWarningAtItsPlaceNamingTheLoop) {
  struct Case {
    const char* name;
    size_t buttons;  // B0 ... calls B1 ..., the last calls B0
  };
  for (Case c : {Case{"self", 1}, Case{"ring of 8", 8}}) {
    SCOPED_TRACE(c.name);
    std::vector<Json> objects;
    for (size_t i = 0; i < c.buttons; ++i) {
      objects.push_back(ButtonObject("B" + std::to_string(i),
                                     {Click("B" + std::to_string((i + 1) % c.buttons))}));
    }
    std::vector<FileProblem> warnings = Warnings(objects);
    ASSERT_EQ(warnings.size(), 1u);
    const FileProblem& w = warnings[0];
    EXPECT_EQ(w.where, "objects[0].components[1].onClick");
    EXPECT_EQ(w.name, "B0:Button.onClick");
    EXPECT_GT(w.line, 0u);
    std::string chain = "B0:Button.onClick";
    for (size_t i = 1; i <= c.buttons; ++i) {
      std::string next = "B" + std::to_string(i % c.buttons);
      chain += " → " + next + ":Button.Click → " + next + ":Button.onClick";
    }
    EXPECT_THAT(w.message, HasSubstr("in a loop: " + chain + "; a run stops it after 32"));
    EXPECT_THAT(w.Text(), HasSubstr(":" + std::to_string(w.line) + ":"));
  }
}

TEST_F(EventLoopsTest, OnlyLoopsAreWarnedAboutEachOnceInFileOrder) {
  std::vector<FileProblem> warnings = Warnings({
      ButtonObject("Lead", {Click("A")}),           // leads into A's loop, is not part of it
      ButtonObject("A", {Click("B"), Click("A")}),  // two ways round: one warning
      ButtonObject("B", {Click("A")}),
      ButtonObject("Chain", {Click("End")}),  // reaches an end
      ButtonObject("End", {}),
      ButtonObject("Solo", {Click("Solo")}),
  });
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].name, "A:Button.onClick");
  EXPECT_THAT(warnings[0].message, HasSubstr("loop: A:Button.onClick → A:Button.Click → "
                                             "A:Button.onClick;"));
  EXPECT_EQ(warnings[1].name, "Solo:Button.onClick");
}

// What the file cannot tell is not guessed at: an object's SetActive, and an operation that
// declares no list it raises.
TEST_F(EventLoopsTest, WhatTheFileCannotTellIsNotWarnedAbout) {
  Json setActive = {{"target", {{"ref", "A"}}}, {"call", "SetActive"}, {"arg", true}};
  Json setText = {{"target", {{"ref", "A"}, {"component", "TextLabel"}}},
                  {"call", "SetText"},
                  {"arg", "again"}};
  EXPECT_TRUE(Warnings({ButtonObject("A", {setActive, setText})}).empty());
}

}  // namespace
}  // namespace sc::test
