// The table of where each routine id stands: every id added is found at its place, ids never
// added are not found, whatever the spacing of the ids, and a table made again after a squeeze
// knows only what came after.
#include "platform/internal/id_places.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sc::test {
namespace {

struct Spacing {
  std::string name;
  uint64_t first, step;
  size_t count;
};

// Rising ids as starts hand them out, some spaced so that many share the same low bits.
const Spacing kSpacings[] = {
    {"one after another", 1, 1, 5000},
    {"every eighth", 3, 8, 5000},
    {"a power of two apart", 1, 1024, 5000},
    {"far apart", 7, uint64_t{1} << 40, 3000},
    {"a few", 1, 1, 3},
};

TEST(IdPlaces, FindsEachIdAddedAndNoOtherWhateverTheSpacing) {
  for (const Spacing& s : kSpacings) {
    SCOPED_TRACE(s.name);
    IdPlaces places;
    for (size_t i = 0; i < s.count; ++i) places.Add(s.first + i * s.step, static_cast<uint32_t>(i));
    ASSERT_EQ(places.size(), s.count);
    for (size_t i = 0; i < s.count; ++i) {
      ASSERT_EQ(places.Find(s.first + i * s.step), i) << "id number " << i;
    }
    EXPECT_EQ(places.Find(0), IdPlaces::kNone);
    EXPECT_EQ(places.Find(s.first + s.count * s.step), IdPlaces::kNone) << "the next id";
    if (s.step > 1) {
      EXPECT_EQ(places.Find(s.first + s.step + 1), IdPlaces::kNone) << "between";
    }
  }
}

TEST(IdPlaces, AfterASqueezeKnowsOnlyTheIdsAddedAgainAtTheirNewPlaces) {
  IdPlaces places;
  EXPECT_EQ(places.Find(1), IdPlaces::kNone) << "nothing added yet";
  for (uint32_t i = 0; i < 4000; ++i) places.Add(i + 1, i);
  // Every third kept, squeezed to the front; then more started after them.
  std::vector<uint64_t> kept;
  for (uint64_t id = 1; id <= 4000; id += 3) kept.push_back(id);
  places.Clear(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) places.Add(kept[i], static_cast<uint32_t>(i));
  for (uint32_t i = 0; i < 3000; ++i) {
    places.Add(5000 + i, static_cast<uint32_t>(kept.size() + i));
  }
  for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(places.Find(kept[i]), i);
  for (uint32_t i = 0; i < 3000; ++i) ASSERT_EQ(places.Find(5000 + i), kept.size() + i);
  EXPECT_EQ(places.Find(2), IdPlaces::kNone) << "squeezed out";
  EXPECT_EQ(places.Find(3999), IdPlaces::kNone) << "squeezed out";
  places.Clear(0);
  EXPECT_EQ(places.size(), 0u);
  EXPECT_EQ(places.Find(kept[0]), IdPlaces::kNone);
}

}  // namespace
}  // namespace sc::test
