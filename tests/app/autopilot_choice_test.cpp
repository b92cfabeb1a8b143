// The autopilot's choices over plain data: which crop, which zone, which way to push the stick.
#include "autopilot/autopilot_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sc::test {
namespace {

// Checks the autopilot's three choice functions on plain vectors and flags, with no scene behind
// them. Crops and zones are rows of file-level tables that want an index into the row's own list,
// or std::nullopt when there is nothing to go to; the stick directions have their table inside the
// test and are compared with a small tolerance, since they come from float division.
struct CropRow {
  const char* name;
  Vec3 from;
  std::vector<CropSpot> crops;
  std::optional<size_t> wanted;
};

// Distances are taken on x and z. In the first row they are 4, 2 and about 4.24, so index 1 wins;
// in the height row the crop 40 up is only about 1.41 away on the ground, against 3.
const std::vector<CropRow> kCropRows = {
    {"the nearest of those standing",
     {0, 0, 0},
     {{{4, 0, 0}, true}, {{0, 0, -2}, true}, {{3, 0, 3}, true}},
     1},
    {"cut crops are skipped, however near",
     {0, 0, 0},
     {{{0.5f, 0, 0}, false}, {{3, 0, 0}, true}, {{1, 0, 1}, false}, {{5, 0, 0}, true}},
     1},
    {"heights do not count, only the ground",
     {0, 0, 0},
     {{{3, 0, 0}, true}, {{1, 40, 1}, true}},
     1},
    {"a tie goes to the first in the list", {0, 0, 0}, {{{-2, 0, 0}, true}, {{2, 0, 0}, true}}, 0},
    {"measured from where the walker is", {10, 0, 10}, {{{0, 0, 0}, true}, {{9, 0, 12}, true}}, 1},
    {"none standing: nothing to walk to",
     {0, 0, 0},
     {{{1, 0, 0}, false}, {{2, 0, 0}, false}},
     std::nullopt},
    {"no crops at all", {0, 0, 0}, {}, std::nullopt},
};

TEST(AutopilotChoice, NearestStandingCrop) {
  for (const CropRow& row : kCropRows) {
    EXPECT_EQ(NearestStandingCrop(row.from, row.crops), row.wanted) << row.name;
  }
}

struct ZoneRow {
  const char* name;
  std::vector<ZoneSpot> zones;
  std::optional<size_t> wanted;
};

// The numbers after a position are the counter and the need, then come the flags for done and
// full, both false when left out.
const std::vector<ZoneRow> kZoneRows = {
    {"the nearest whose counter is high enough", {{{9, 0, 0}, 12, 10}, {{3, 0, 0}, 12, 10}}, 1},
    {"a counter below the zone's need keeps it waiting",
     {{{1, 0, 0}, 9, 10}, {{8, 0, 0}, 10, 10}},
     1},
    {"a zone already done is not visited again",
     {{{1, 0, 0}, 20, 10, true}, {{8, 0, 0}, 20, 10}},
     1},
    {"a zone that asks for nothing is always ready", {{{5, 0, 0}, 0, 0}}, 0},
    {"every zone waiting or done", {{{1, 0, 0}, 3, 10}, {{2, 0, 0}, 30, 10, true}}, std::nullopt},
    {"a full zone is ready whatever its counter holds",
     {{{9, 0, 0}, 12, 10}, {{3, 0, 0}, 0, 10, false, true}},
     1},
    {"a full zone already looked at is done", {{{3, 0, 0}, 0, 10, true, true}}, std::nullopt},
};

TEST(AutopilotChoice, NearestReadyZone) {
  for (const ZoneRow& row : kZoneRows) {
    EXPECT_EQ(NearestReadyZone({0, 0, 0}, row.zones), row.wanted) << row.name;
  }
}

TEST(AutopilotChoice, StickTowardsPushesFullyAndStopsOnArrival) {
  struct Row {
    const char* name;
    Vec3 from, to;
    float arrive;
    Vec2 wanted;
  };
  // From (1, 1) to (4, 5) on the ground is (3, 4), of length 5, which gives (0.6, 0.8). The last
  // row has zero length and zero arrival distance, and must still give a zero stick.
  const Row rows[] = {
      {"world x is stick x", {0, 0, 0}, {5, 0, 0}, 0.5f, {1, 0}},
      {"world z is stick y", {0, 0, 0}, {0, 0, -3}, 0.5f, {0, -1}},
      {"full deflection however far", {1, 0, 1}, {4, 0, 5}, 0.5f, {0.6f, 0.8f}},
      {"height is not walked", {0, 0, 0}, {0, 9, 2}, 0.5f, {0, 1}},
      {"within the arrival distance: let go", {0, 0, 0}, {0.3f, 0, 0.3f}, 0.5f, {0, 0}},
      {"standing on the spot", {2, 0, 2}, {2, 0, 2}, 0, {0, 0}},
  };
  for (const Row& row : rows) {
    Vec2 stick = StickTowards(row.from, row.to, row.arrive);
    EXPECT_NEAR(stick.x, row.wanted.x, 1e-5) << row.name;
    EXPECT_NEAR(stick.y, row.wanted.y, 1e-5) << row.name;
  }
}

}  // namespace
}  // namespace sc::test
