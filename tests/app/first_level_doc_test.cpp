// docs/first-level.md teaches a level step by step from the scenario pairs first_level_*; the
// page quotes them, so this keeps the quotes true: a `json file PATH` block is the whole file,
// a `json excerpt PATH` block stands in the file line for line, and every step's scene and
// script is quoted somewhere. The pairs themselves run as scenario tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sc::test {
namespace {

namespace fs = std::filesystem;

const std::string kRoot = SC_SOURCE_DIR;

struct Quote {
  std::string kind, file, text;
  int line = 0;  // of the opening fence
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<Quote> QuotesOf(const std::string& page) {
  std::istringstream in(page);
  std::vector<Quote> quotes;
  bool open = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.rfind("```", 0) != 0) {
      if (open) quotes.back().text += line + "\n";
      continue;
    }
    open = !open;
    if (!open) continue;
    Quote q;
    q.line = number;
    std::string language;
    std::istringstream info(line.substr(3));
    info >> language >> q.kind >> q.file;
    quotes.push_back(q);
  }
  EXPECT_FALSE(open) << "docs/first-level.md: a fenced block is never closed";
  return quotes;
}

TEST(FirstLevelPage, EveryQuoteIsWhatItsFileHolds) {
  std::vector<Quote> quotes = QuotesOf(ReadAll(kRoot + "/docs/first-level.md"));
  ASSERT_FALSE(quotes.empty());
  std::set<std::string> quoted;
  for (const Quote& q : quotes) {
    std::string where = "docs/first-level.md:" + std::to_string(q.line);
    if (q.kind.empty()) continue;  // a command line, not a quote
    ASSERT_TRUE(q.kind == "file" || q.kind == "excerpt") << where << ": " << q.kind;
    ASSERT_TRUE(fs::is_regular_file(kRoot + "/" + q.file)) << where << ": no file " << q.file;
    std::string text = ReadAll(kRoot + "/" + q.file);
    if (q.kind == "file")
      EXPECT_EQ(q.text, text) << where << ": the block is not the whole of " << q.file;
    else
      EXPECT_NE(("\n" + text).find("\n" + q.text), std::string::npos)
          << where << ": these lines are not in " << q.file << ":\n"
          << q.text;
    quoted.insert(fs::path(q.file).filename().string());
  }
  size_t steps = 0;
  for (const auto& entry : fs::directory_iterator(kRoot + "/tests/scenarios")) {
    std::string name = entry.path().filename().string();
    if (name.rfind("first_level_", 0) != 0) continue;
    ++steps;
    EXPECT_TRUE(quoted.count(name)) << "docs/first-level.md quotes nothing of " << name;
  }
  EXPECT_GT(steps, 0u) << "no first_level_* files in tests/scenarios";
}

}  // namespace
}  // namespace sc::test
