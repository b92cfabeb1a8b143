// The component reference is the registry's: docs/components.md must be what the registry
// gives today, and every type must say what it does and name its operations' parameters.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "run/reference.h"

namespace sc::test {
namespace {

TEST(ComponentsPage, IsInStepWithTheRegistry) {
  std::ifstream in(std::string(SC_SOURCE_DIR) + "/docs/components.md", std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_TRUE(page.str() == ComponentsPage(GameRegistry()))
      << "docs/components.md is out of step with the registry; write it afresh with "
         "./sugarcorn docs (or sugarcorn reference > docs/components.md)";
}

TEST(ComponentsPage, EveryTypeSaysWhatItDoesAndNamesItsParameters) {
  for (const std::string& gap : ReferenceGaps(GameRegistry())) ADD_FAILURE() << gap;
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
