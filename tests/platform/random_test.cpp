// The seeded random source: same seed, same numbers; both ranges keep to their ends.
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace sc {
namespace {

TEST(Random, TheSameSeedGivesTheSameNumbers) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint64_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    // Two seeds may agree on a single draw, so one difference in a hundred is enough.
    differs |= x != c.Next();
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Random, IntegerRangeIsHalfOpen) {
  struct Row {
    int min, max;
  } rows[] = {{0, 3}, {-2, 2}, {5, 6}, {INT_MIN, INT_MAX}, {-10, -7}};
  Random r(1);
  for (const Row& row : rows) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(row.min, row.max);
      ASSERT_GE(v, row.min);
      ASSERT_LT(v, row.max);
      seen.insert(v);
    }
    // The span is widened first, since INT_MAX - INT_MIN overflows an int. Only narrow rows are
    // checked for coverage: {-10, -7} must yield exactly -10, -9 and -8, and 2000 draws make
    // missing one practically impossible.
    if (static_cast<long long>(row.max) - row.min <= 4) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(row.max - row.min)) << row.min << ".." << row.max;
    }
  }
  // An empty or reversed range gives its minimum.
  EXPECT_EQ(r.Range(4, 4), 4);
  // A reversed range neither swaps its ends nor faults: 9 to 2 gives 9.
  EXPECT_EQ(r.Range(9, 2), 9);
}

TEST(Random, FloatRangeIsClosed) {
  Random r(3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
    float u = r.Value();
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  // With 20000 draws, an even spread puts about 200 in each outer hundredth of 0..1.
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace sc
