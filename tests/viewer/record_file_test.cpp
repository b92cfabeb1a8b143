// The record on disk while play goes on: after every flush the file is the whole script the
// recorder holds so far, one that the script reader takes, however the tail changed; a held
// key grows in place and settles when let go; a file that cannot be written says which.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/app_fixture.h"
#include "run/script.h"
#include "viewer/record_file.h"

namespace sc::test {
namespace {

using view::OrderedJson;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Step Input(StepKind kind, Key key) {
  Step s;
  s.kind = kind;
  s.key = key;
  s.length = std::numeric_limits<double>::infinity();  // held until released
  return s;
}

Step Set(const std::string& path, double value) {
  Step s;
  s.kind = StepKind::Set;
  std::string error;
  s.path = *ParseQueryPath(path, GameRegistry(), &error);
  s.value = value;
  return s;
}

class RecordFileTest : public ::testing::Test {
 protected:
  FileFolder folder;
  std::string path = folder.Path("played.script.json");
  view::Recorder recorder{0.02};
  view::RecordFile file;
  Json base =
      Json::parse(R"({"store": {"Coins": 3}, "steps": [{"at": 0, "query": "time.frame"}]})");

  OrderedJson Head() const { return recorder.Head(&base, "", "", "note"); }
  // The file must read as the recorder's script after `frames`, and as a script the runner takes.
  void ExpectWhole(int64_t frames, const std::string& when) {
    std::string text = ReadAll(path);
    Json onDisk = Json::parse(text, nullptr, false);
    ASSERT_FALSE(onDisk.is_discarded()) << when << ":\n" << text;
    Json expected = Json::parse(recorder.Script(frames, &base, "", "", "note").dump());
    EXPECT_EQ(onDisk, expected) << when << ":\n" << text;
    std::vector<FileProblem> problems;
    EXPECT_TRUE(ParseScript(onDisk, path, GameRegistry(), problems)) << when << ":\n" << text;
  }
};

TEST_F(RecordFileTest, IsAWholeScriptAfterEveryFlush) {
  std::string error;
  ASSERT_TRUE(file.Open(path, Head(), &error)) << error;
  ExpectWhole(0, "opened");
  recorder.Applied(Input(StepKind::Hold, Key::W), 1, 1);  // held from frame 1
  ASSERT_TRUE(file.Flush(recorder, 40, &error)) << error;
  ExpectWhole(40, "W held");
  recorder.Applied(Set("time.timeScale", 0.5), 41, 0);  // after the held key: waits for it
  ASSERT_TRUE(file.Flush(recorder, 49, &error)) << error;
  ExpectWhole(49, "set while W held");
  recorder.Released(1, 50);
  ASSERT_TRUE(file.Flush(recorder, 50, &error)) << error;  // duration 1: a shorter tail
  ExpectWhole(50, "W let go");
  recorder.Applied(Input(StepKind::Press, Key::B), 60, 2);
  recorder.Released(2, 60);
  ASSERT_TRUE(file.Flush(recorder, 70, &error)) << error;
  ExpectWhole(70, "B pressed");
  ASSERT_TRUE(file.Close(recorder, 75, &error)) << error;
  ExpectWhole(75, "closed");
  std::string text = ReadAll(path);
  EXPECT_EQ(text.substr(text.size() - 2), "}\n") << "the padding is trimmed";
  EXPECT_NE(text.find("\n    {\"at\":0,\"hold\":\"W\",\"for\":1}"), std::string::npos) << text;
}

TEST_F(RecordFileTest, AShorterTailIsPaddedNotCut) {
  std::string error;
  ASSERT_TRUE(file.Open(path, Head(), &error)) << error;
  recorder.Applied(Input(StepKind::Hold, Key::W), 1, 1);
  ASSERT_TRUE(file.Flush(recorder, 49, &error)) << error;  // "for":0.98, "duration":0.98
  size_t before = ReadAll(path).size();
  ASSERT_TRUE(file.Flush(recorder, 50, &error)) << error;  // "for":1, "duration":1
  std::string after = ReadAll(path);
  EXPECT_EQ(after.size(), before);
  ExpectWhole(50, "shorter tail");
}

TEST_F(RecordFileTest, AFileThatCannotBeWrittenIsNamed) {
  struct Case {
    const char* name;
    std::string path;
    bool opens;
  };
  const Case cases[] = {
      {"a missing folder", folder.Path("gone/played.json"), false},
      {"a full disk", "/dev/full", true},
  };
  for (const Case& c : cases) {
    view::RecordFile f;
    std::string error;
    bool ok = f.Open(c.path, Head(), &error);
    if (c.opens && ok) ok = f.Flush(recorder, 10, &error);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_NE(error.find("cannot write the record " + c.path), std::string::npos)
        << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace sc::test
