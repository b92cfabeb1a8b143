// The small pieces of the many-runs commands: CSV cells, XML text, shards, --vary values and
// the grid's order.
#include <gtest/gtest.h>

#include <set>

#include "suites/csv.h"
#include "suites/junit.h"
#include "suites/shard.h"
#include "suites/sweep_grid.h"
#include "suites/vary.h"

namespace sc {
namespace {

// A comma, a quote or a line break makes CsvRow quote a cell, and quotes inside are doubled. So
// [1, 0, 2] is quoted for its commas, while the empty cell stays bare between two commas.
TEST(Csv, CellsThatNeedQuotesRoundTrip) {
  std::vector<std::string> cells{"plain", "a,b", "say \"hi\"", "", "two\nlines", "[1, 0, 2]"};
  std::string row = CsvRow(cells);
  EXPECT_EQ(row, "plain,\"a,b\",\"say \"\"hi\"\"\",,\"two\nlines\",\"[1, 0, 2]\"\n");
  std::vector<std::string> back;
  // One line only: the break inside a cell is left out of this round trip.
  cells.erase(cells.begin() + 4);
  std::string line = CsvRow(cells);
  // CsvRow ends the row with a line break, which is dropped here so that ParseCsvRow gets the
  // cells alone.
  line.pop_back();
  ASSERT_TRUE(ParseCsvRow(line, back));
  EXPECT_EQ(back, cells);
}

TEST(Csv, BrokenQuotesAreRefused) {
  std::vector<std::string> cells;
  // In turn: a quote left open, text after a closing quote, and an open quote in a later cell.
  for (const char* bad : {"\"open", "\"closed\"stray,b", "a,\"x"}) {
    EXPECT_FALSE(ParseCsvRow(bad, cells)) << bad;
  }
}

// Bytes that XML text cannot hold, or that are not valid UTF-8, become U+FFFD (EF BF BD). The
// explicit length 9 keeps the NUL inside the input, and the expected text is split before "bell"
// because the hex escape would otherwise take in its first letters.
TEST(XmlEscape, SpecialControlAndBrokenBytes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a<b>&\"c\"'", "a&lt;b&gt;&amp;&quot;c&quot;&apos;"},
      {"tab\tand\nline", "tab\tand\nline"},
      {std::string("nul\0bell\x07", 9),
       "nul\xEF\xBF\xBD"
       "bell\xEF\xBF\xBD"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"cut \xC3", "cut \xEF\xBF\xBD"},
      {"stray \xA9 byte", "stray \xEF\xBF\xBD byte"},
      {"cr\r", "cr&#13;"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlEscape(c.in), c.out) << c.in;
}

TEST(Shard, ParsesIOfNAndRefusesTheRest) {
  std::string why;
  std::optional<Shard> s = ParseShard("2/5", why);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->index, 2u);
  EXPECT_EQ(s->count, 5u);
  // The index counts from 0, so 5/5 is already past the last shard, 4/5. The last entry is well
  // formed but its count is too large.
  for (const char* bad : {"5/5", "1/0", "1", "/3", "a/3", "1/3x", "-1/3", "1/9999999999"}) {
    EXPECT_FALSE(ParseShard(bad, why)) << bad;
    EXPECT_NE(why.find("I/N"), std::string::npos);
  }
}

TEST(Shard, EveryNameGoesToExactlyOneShard) {
  for (uint64_t n : {1u, 2u, 3u, 7u}) {
    for (int k = 0; k < 200; ++k) {
      std::string name = "case" + std::to_string(k);
      int takers = 0;
      // Each Takes adds 0 or 1, so a sum of 0 would be a case no shard runs and 2 a case run
      // twice.
      for (uint64_t i = 0; i < n; ++i) takers += Shard{i, n}.Takes(name);
      EXPECT_EQ(takers, 1) << name << " of " << n;
    }
  }
}

TEST(Shard, HashIsTheSameEverywhere) {
  // FNV-1a's own published values: a change here moves every case to another shard.
  EXPECT_EQ(StableHash(""), 14695981039346656037ull);
  EXPECT_EQ(StableHash("a"), 0xaf63dc4c8601ec8cull);
}

TEST(Vary, ValuesAreJsonOrText) {
  Vary v;
  std::string why;
  // Only commas outside brackets and quotes separate values, and spaces around a value are
  // trimmed. Labels keep the text as typed, quotes included, while values hold the parsed JSON, or
  // the plain text when it does not parse, as with fast.
  ASSERT_TRUE(ParseVary("Player.position=[1, 0, 2], [0,0,0] ,true,fast,\"a,b\",3.5", v, why));
  EXPECT_EQ(v.path, "Player.position");
  EXPECT_EQ(v.labels,
            (std::vector<std::string>{"[1, 0, 2]", "[0,0,0]", "true", "fast", "\"a,b\"", "3.5"}));
  EXPECT_EQ(v.values[0], Json::array({1, 0, 2}));
  EXPECT_EQ(v.values[2], Json(true));
  EXPECT_EQ(v.values[3], Json("fast"));
  EXPECT_EQ(v.values[4], Json("a,b"));
  EXPECT_EQ(v.values[5], Json(3.5));
}

TEST(Vary, BadFormsAreRefused) {
  Vary v;
  std::string why;
  // No equals sign, no path, no values, and an empty value between two others.
  for (const char* bad : {"Player.speed", "=1,2", "Player.speed=", "Player.speed=1,,2"}) {
    EXPECT_FALSE(ParseVary(bad, v, why)) << bad;
    EXPECT_NE(why.find(bad), std::string::npos) << why;
  }
  // Deep brackets are a text, not a stack overflow.
  std::string deep = "A.b=" + std::string(100000, '[');
  ASSERT_TRUE(ParseVary(deep, v, why));
  EXPECT_TRUE(v.values[0].is_string());
}

TEST(SweepGrid, FirstVarySlowestSeedFastest) {
  SweepGrid g;
  std::string why;
  Vary a, b;
  ASSERT_TRUE(ParseVary("A.x=1,2", a, why));
  ASSERT_TRUE(ParseVary("B.y=p,q,r", b, why));
  g.varies = {a, b};
  g.seeds = 2;
  // 2 values of A.x times 3 of B.y times 2 seeds.
  ASSERT_EQ(g.size(), 12u);
  EXPECT_EQ(g.KeyHeader(), (std::vector<std::string>{"run", "A.x", "B.y", "seed"}));
  EXPECT_EQ(g.KeyCells(0), (std::vector<std::string>{"0", "1", "p", "1"}));
  EXPECT_EQ(g.KeyCells(1), (std::vector<std::string>{"1", "1", "p", "2"}));
  EXPECT_EQ(g.KeyCells(2), (std::vector<std::string>{"2", "1", "q", "1"}));
  // Run 11: 11 % 2 = 1 gives seed 2, 11 / 2 % 3 = 2 gives r, and 11 / 6 = 1 gives the second A.x
  // value, 2.
  EXPECT_EQ(g.KeyCells(11), (std::vector<std::string>{"11", "2", "r", "2"}));
  std::set<std::string> names;
  for (size_t r = 0; r < g.size(); ++r) names.insert(g.Name(r));
  EXPECT_EQ(names.size(), g.size());
}

// A size of 0 stands for a grid over the limit. One million runs still pass, and 1000 values times
// 1001 seeds do not.
TEST(SweepGrid, TooManyRunsIsNoGrid) {
  SweepGrid g;
  std::string why;
  Vary v;
  std::string values = "A.x=0";
  for (int i = 1; i < 1000; ++i) values += "," + std::to_string(i);
  ASSERT_TRUE(ParseVary(values, v, why));
  g.varies = {v, v, v};  // 10^9 runs
  EXPECT_EQ(g.size(), 0u);
  g.varies = {v};
  g.seeds = 1000;
  EXPECT_EQ(g.size(), 1'000'000u);
  g.seeds = 1001;
  EXPECT_EQ(g.size(), 0u);
}

}  // namespace
}  // namespace sc
