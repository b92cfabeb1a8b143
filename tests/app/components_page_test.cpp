// The component reference is the registry's: docs/components.md must be what the registry
// gives today, and every type must say what it does and name its operations' parameters.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "platform/files/registry.h"
#include "run/reference.h"
#include "run/reference.h"

namespace sc::test {
namespace {

// Holds the component reference to the registry, first by text and then through the program. The
// first two tests call the reference functions in process: one compares the whole page with
// freshly generated text, the other turns each reported gap into a failure. The last test launches
// the binary for `describe` and `types` and reads its exit status, output lines and messages. The
// tests share no state, so they can run in any order.
TEST(ComponentsPage, IsInStepWithTheRegistry) {
  // Binary mode keeps line endings as stored, so the comparison is byte for byte. A page that
  // can't be opened reads as empty text.
  std::ifstream in(std::string(SC_SOURCE_DIR) + "/docs/components.md", std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  // Comparing inside EXPECT_TRUE keeps a failure to the short hint below instead of printing both
  // pages in full.
  EXPECT_TRUE(page.str() == ComponentsPage(GameRegistry()))
      << "docs/components.md is out of step with the registry; write it afresh with "
         "./sugarcorn docs (or sugarcorn reference > docs/components.md)";
}

TEST(ComponentsPage, EveryTypeSaysWhatItDoesAndNamesItsParameters) {
  for (const std::string& gap : ReferenceGaps(GameRegistry())) ADD_FAILURE() << gap;
}

// Every field, record field, property and operation says what it means, and every type what
// its set-up needs (the failure lists each member that lacks its sentence).
TEST(ComponentsPage, EveryMemberSaysWhatItMeans) {
  std::vector<std::string> gaps = MeaningGaps(GameRegistry());
  for (const std::string& gap : gaps) ADD_FAILURE() << gap;
}

// A set-up need names what a checker can find: a sibling a registered type (or any
// Collider), a tag that is not empty.
TEST(ComponentsPage, SetUpNeedsNameRealThings) {
  const Registry& r = GameRegistry();
  for (const TypeInfo* t : r.types()) {
    for (const SetupNeed& n : t->needs) {
      if (n.kind == SetupNeed::Kind::Sibling) {
        EXPECT_TRUE(n.what == "Collider" || r.FindType(n.what)) << t->name << ": " << n.what;
      }
      EXPECT_FALSE(n.what.empty() || n.why.empty()) << t->name;
    }
  }
}

TEST(ComponentsPage, SchemaCommandPrintsBothSchemas) {
  FileFolder folder;
  for (const char* kind : {"scene", "script"}) {
    RunResult r = RunBinary(folder, std::string("schema ") + kind);
    EXPECT_EQ(r.status, 0) << r.messages;
    EXPECT_NE(r.TraceText().find("https://json-schema.org/draft/2020-12/schema"), std::string::npos)
        << kind;
  }
  RunResult wrong = RunBinary(folder, "schema trace");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.messages.find("unknown file kind \"trace\" (scene or script)"), std::string::npos)
      << wrong.messages;
}

// An editor's "$schema" key is ignored by the game; a misspelt top-level key still is not.
TEST(ComponentsPage, ScenesAndScriptsMayNameTheirSchema) {
  FileFolder folder;
  std::string scene = folder.Write(
      "a.scene.json", R"({"$schema": "scene.schema.json", "objects": [{"name": "A"}]})");
  std::string script = folder.Write(
      "a.script.json", R"({"$schema": "script.schema.json", "steps": [{"at": 0, "quit": true}]})");
  RunResult ok = RunBinary(folder, "validate " + scene + " --script " + script);
  EXPECT_EQ(ok.status, 0) << ok.messages;
  std::string typo = folder.Write("b.scene.json", R"({"$schemas": "x", "objects": []})");
  std::string typoScript = folder.Write("b.script.json", R"({"schema": "x", "steps": []})");
  RunResult bad = RunBinary(folder, "validate " + typo + " --script " + typoScript);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.messages.find("unknown key \"$schemas\" of a scene"), std::string::npos)
      << bad.messages;
  EXPECT_NE(bad.messages.find("unknown key \"schema\" of a script"), std::string::npos)
      << bad.messages;
}

TEST(ComponentsPage, DescribeShowsFieldsRecordsAndOperations) {
  FileFolder folder;
  RunResult r = RunBinary(folder, "describe TextLabel");
  EXPECT_EQ(r.status, 0) << r.messages;
  EXPECT_EQ(r.trace[0], "TextLabel (platform): Shows a text on screen or in the world.");
  for (const char* line :
       {"  text: a text, default \"\"; a scene sets it: yes", "  SetText(text: a text)",
        "  SetEnabled(enabled: a flag (true or false))  (every component)"}) {
    EXPECT_NE(r.TraceText().find(line), std::string::npos) << line << "\n" << r.TraceText();
  }
  // Engine properties with their kind and whether a script writes them.
  RunResult anim = RunBinary(folder, "describe AnimationController");
  for (const char* line : {"  state: a text; a script sets it: no (read-only)",
                           "  parameters.NAME: a flag; a script sets it: yes",
                           "  enabled: a flag; a script sets it: yes  (every component)"}) {
    EXPECT_NE(anim.TraceText().find(line), std::string::npos) << line << "\n" << anim.TraceText();
  }
  RunResult game = RunBinary(folder, "describe PlayerLumberCraftSystem");
  EXPECT_NE(game.TraceText().find("\nRecord "), std::string::npos) << game.TraceText();
  RunResult typo = RunBinary(folder, "describe TextLable");
  EXPECT_EQ(typo.status, 2);
  EXPECT_NE(typo.messages.find("unknown component type \"TextLable\"; did you mean \"TextLabel\"?"),
            std::string::npos)
      << typo.messages;
  RunResult types = RunBinary(folder, "types");
  EXPECT_EQ(types.status, 0);
  EXPECT_EQ(types.trace[0], "platform");
  EXPECT_NE(types.TraceText().find("\nharvest\n  "), std::string::npos) << types.TraceText();
}

}  // namespace
}  // namespace sc::test
