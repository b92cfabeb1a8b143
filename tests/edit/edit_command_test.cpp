// `sugarcorn edit` through the real binary: the file is written whole (nothing left beside
// it), to -o when given; a mistake says what was meant, writes nothing and ends with status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_fixture.h"

namespace sc::test {
namespace {

// Each test writes a small scene into a folder of its own, runs the binary's edit command on it,
// and checks the exit status, the messages and the bytes left on disk. kScene is both the input
// and the yardstick: the expected output is made from it by replacing text, so a change of layout
// fails as surely as a wrong value. The mistakes are rows run one after another against a single
// scene file, which has to come through each of them intact.
const std::string kScene = R"({
  "objects": [
    {"name": "Label", "components": [{"type": "TextLabel", "text": "0", "fontSize": 20}]}
  ]
}
)";

// Binary mode keeps the line endings as they are on disk, so comparisons with kScene are byte for
// byte.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(EditCommand, WritesTheSceneInPlaceOrToOut) {
  FileFolder folder;
  std::string scene = folder.Write("a.json", kScene);
  RunResult r = RunBinary(folder, "edit " + scene +
                                      " --set 'Label:TextLabel.fontSize=31' --set "
                                      "'Label:TextLabel.text=Barn' -o " +
                                      folder.Path("b.json"));
  ASSERT_EQ(r.status, 0) << r.messages;
  EXPECT_EQ(ReadAll(scene), kScene);
  std::string edited = kScene;
  // 19 is the length of the searched text, from the quote before 0 to the end of 20; both edits
  // fall inside that one stretch.
  edited.replace(edited.find("\"0\", \"fontSize\": 20"), 19, "\"Barn\", \"fontSize\": 31");
  EXPECT_EQ(ReadAll(folder.Path("b.json")), edited);
  ASSERT_EQ(r.trace.size(), 1u);
  EXPECT_NE(r.trace[0].find("2 edits written"), std::string::npos);

  // Without -o the scene itself is rewritten. The inner quotes pass through the shell's single
  // quotes, and 7 has to land in the file as text, not as a number.
  r = RunBinary(folder, "edit " + scene + " --set 'Label:TextLabel.text=\"7\"'");
  ASSERT_EQ(r.status, 0) << r.messages;
  EXPECT_NE(ReadAll(scene).find(R"("text": "7")"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(scene + ".part"));
}

TEST(EditCommand, AMistakeSaysWhatWasMeantAndWritesNothing) {
  struct Row {
    std::string set;
    std::vector<std::string> words;
  };
  const std::vector<Row> rows = {
      {"Label:TextLabl.text=x", {"did you mean \"TextLabel\""}},
      {"Labl:TextLabel.text=x", {"no object Labl", "did you mean \"Label\""}},
      {"Label:TextLabel.fontSise=3", {"did you mean \"fontSize\""}},
      {"Label:TextLabel.fontSize=big", {"a.json:3", "number"}},
      {"Label:TextLabel.fontSize", {"PATH=VALUE"}},
  };
  FileFolder folder;
  std::string scene = folder.Write("a.json", kScene);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    RunResult r = RunBinary(folder, "edit " + scene + " --set '" + row.set + "'");
    EXPECT_EQ(r.status, 2);
    for (const std::string& w : row.words) {
      EXPECT_NE(r.messages.find(w), std::string::npos) << "lacks \"" << w << "\":\n" << r.messages;
    }
    EXPECT_NE(r.messages.find("nothing written"), std::string::npos) << r.messages;
    EXPECT_EQ(ReadAll(scene), kScene);
  }
  RunResult missing = RunBinary(folder, "edit " + folder.Path("none.json") + " --set 'A.active=1'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.messages.find("none.json"), std::string::npos) << missing.messages;
  RunResult noSet = RunBinary(folder, "edit " + scene);
  EXPECT_EQ(noSet.status, 2);
  EXPECT_NE(noSet.messages.find("--set"), std::string::npos) << noSet.messages;
}

}  // namespace
}  // namespace sc::test
