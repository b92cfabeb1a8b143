// The designers' reference, docs/scene-format.md, is tested by its own examples, so the page and
// the program cannot drift apart. Each fenced block names what it is after its language:
//   ```json scene NAME       loads cleanly
//   ```json script NAME      reads cleanly; with a scene of the same NAME the pair runs and passes
//   ```json trace            every line is a trace line
//   ```json broken FILE      a scene that must not load...
//   ```text problems FILE    ...and exactly what `validate` says about it (a line ending in
//                            "..." need only start the same)
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "game_types.h"
#include "platform/files/scene_loader.h"
#include "run/script.h"

namespace sc::test {
namespace {

// One fenced example: the first three words after the opening backticks, and the lines between the
// fences, each ending in a newline. A word the fence leaves out stays empty.
struct Block {
  std::string language, kind, name, text;
  int line = 0;  // of the opening fence, for messages
};

// Walks the page once, with open as null outside a block and otherwise the block being filled. A
// page that cannot be opened gives no blocks rather than an error here; EveryBlockSaysWhatItIs
// then fails for the kinds it misses.
std::vector<Block> ReadBlocks(const std::string& path) {
  std::ifstream in(path);
  std::vector<Block> blocks;
  Block* open = nullptr;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Only backticks in the first column make a fence; an indented one is plain text, kept inside
    // a block and dropped outside.
    if (line.rfind("```", 0) != 0) {
      if (open) open->text += line + "\n";
      continue;
    }
    // A fence met inside a block closes it whatever words follow, so blocks do not nest.
    if (open) {
      open = nullptr;
      continue;
    }
    Block b;
    b.line = number;
    std::istringstream info(line.substr(3));
    info >> b.language >> b.kind >> b.name;
    blocks.push_back(b);
    // push_back may move the blocks, so the pointer is taken afresh after it; nothing is pushed
    // while a block is open.
    open = &blocks.back();
  }
  EXPECT_EQ(open, nullptr) << path << ": a fenced block is never closed";
  return blocks;
}

std::string Where(const Block& b) {
  return "docs/scene-format.md:" + std::to_string(b.line) + " (" + b.kind + " " + b.name + ")";
}

// GoogleTest builds a new fixture for each test, so the page is read again every time. Of and Find
// give pointers into blocks, which hold only while it is left unchanged.
class DocExamples : public ::testing::Test {
 protected:
  DocExamples() : blocks(ReadBlocks(std::string(SC_SOURCE_DIR) + "/docs/scene-format.md")) {}
  std::vector<const Block*> Of(const std::string& kind) const {
    std::vector<const Block*> out;
    for (const Block& b : blocks) {
      if (b.kind == kind) out.push_back(&b);
    }
    return out;
  }
  // Gives the first match in page order, or null; a later block of the same kind and name is not
  // reached from here.
  const Block* Find(const std::string& kind, const std::string& name) const {
    for (const Block& b : blocks) {
      if (b.kind == kind && b.name == name) return &b;
    }
    return nullptr;
  }
  std::vector<Block> blocks;
};

TEST_F(DocExamples, EveryBlockSaysWhatItIs) {
  const std::map<std::string, std::string> languageOf = {{"scene", "json"},
                                                         {"script", "json"},
                                                         {"trace", "json"},
                                                         {"broken", "json"},
                                                         {"problems", "text"}};
  for (const Block& b : blocks) {
    auto it = languageOf.find(b.kind);
    EXPECT_TRUE(it != languageOf.end() && it->second == b.language)
        << Where(b) << ": an example no test reads; mark it ```json scene NAME, script, trace, "
        << "broken or ```text problems";
    if (b.kind != "trace") {
      EXPECT_FALSE(b.name.empty()) << Where(b) << ": needs a name";
    }
  }
  // An empty page, or a change of markup, must not pass by testing nothing.
  for (const char* kind : {"scene", "script", "trace", "broken", "problems"}) {
    EXPECT_FALSE(Of(kind).empty()) << "no " << kind << " example in the reference";
  }
}

TEST_F(DocExamples, EverySceneLoadsCleanly) {
  FileFolder folder;
  for (const Block* b : Of("scene")) {
    std::string path = folder.Write(b->name + ".scene.json", b->text);
    for (const FileProblem& p : ValidateSceneFile(GameRegistry(), path)) {
      ADD_FAILURE() << Where(*b) << ": " << p.Text();
    }
  }
}

TEST_F(DocExamples, EveryScriptReadsCleanly) {
  for (const Block* b : Of("script")) {
    std::vector<FileProblem> problems;
    // When the text cannot be parsed there is no document and ParseScript is skipped. Both add to
    // the same list, which is all this test looks at.
    std::optional<Json> doc = ParseJsonText(b->text, b->name, kScriptLimits, problems);
    if (doc) ParseScript(*doc, b->name, GameRegistry(), problems);
    for (const FileProblem& p : problems) ADD_FAILURE() << Where(*b) << ": " << p.Text();
  }
}

TEST_F(DocExamples, ScenesAndScriptsOfOneNameRunAndPass) {
  int pairs = 0;
  for (const Block* script : Of("script")) {
    const Block* scene = Find("scene", script->name);
    if (!scene) continue;
    ++pairs;
    FileFolder folder;
    RunResult r = RunInProcess(GameRegistry(), folder, scene->text, script->text);
    EXPECT_EQ(r.status, 0) << Where(*script) << "\n" << r.messages << r.TraceText();
    EXPECT_EQ(r.messages.find(" 0 of 0 expectation"), std::string::npos)
        << Where(*script) << ": a pair that checks nothing";
  }
  // Renaming one half of every pair would leave the loop with nothing to run, and the test would
  // pass.
  EXPECT_GT(pairs, 0) << "no scene and script share a name";
}

TEST_F(DocExamples, EveryTraceLineHasItsClockOrIsTheSummary) {
  for (const Block* b : Of("trace")) {
    std::istringstream lines(b->text);
    for (std::string line; std::getline(lines, line);) {
      // With exceptions off, bad JSON gives a discarded value, which is no object, so one check
      // catches it along with a bare number or an empty line.
      Json j = Json::parse(line, nullptr, false);
      ASSERT_TRUE(j.is_object()) << Where(*b) << ": not JSON: " << line;
      if (j.contains("summary")) {
        EXPECT_EQ(j.size(), 1u) << line;
        for (const char* key : {"frames", "gameTime", "faults", "expectationsFailed"}) {
          EXPECT_TRUE(j["summary"].contains(key)) << line;
        }
        continue;
      }
      EXPECT_TRUE(j.contains("t") && j["t"].is_number()) << line;
      // The parser stores a whole number without a minus sign as unsigned, so -1 and 2.0 both fail
      // here.
      EXPECT_TRUE(j.contains("frame") && j["frame"].is_number_unsigned()) << line;
      // The trace writes t and frame first.
      EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
    }
  }
}

TEST_F(DocExamples, BrokenScenesSayWhatThePageSays) {
  for (const Block* b : Of("broken")) {
    const Block* wanted = Find("problems", b->name);
    if (!wanted) {
      ADD_FAILURE() << Where(*b) << ": no ```text problems " << b->name << " block follows";
      continue;
    }
    FileFolder folder;
    std::string path = folder.Write(b->name, b->text);
    std::vector<std::string> said;
    for (const FileProblem& p : ValidateSceneFile(GameRegistry(), path)) {
      std::string text = p.Text();
      // The problem text must open with the path just written, which is a temporary one; that many
      // characters are cut off and the block's own name takes their place, as on the page.
      said.push_back(b->name + text.substr(path.size()));
    }
    std::vector<std::string> lines;
    std::istringstream in(wanted->text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(line);
    }
    // The loop below indexes both lists by i, so unequal lengths must stop the test first.
    ASSERT_EQ(said.size(), lines.size()) << Where(*b) << ": " << ::testing::PrintToString(said);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& w = lines[i];
      // A line of just three dots is not a prefix, since it would match anything. For "bad key..."
      // the text need only start with "bad key".
      bool prefix = w.size() > 3 && w.compare(w.size() - 3, 3, "...") == 0;
      if (prefix)
        EXPECT_EQ(said[i].rfind(w.substr(0, w.size() - 3), 0), 0u) << Where(*b) << "\n" << said[i];
      else
        EXPECT_EQ(said[i], w) << Where(*b);
    }
  }
}

}  // namespace
}  // namespace sc::test
