// The wiring fuzz target's reading of its bytes (support/wiring_inputs.h): each group of four
// re-points an event-list entry or adds a clip event, and the farm so wired plays.
#include "support/wiring_inputs.h"

#include <gtest/gtest.h>

#include <string>

#include "game_types.h"

namespace sc::test {
namespace {

using fuzz::WiringFarm;

const WiringFarm& Farm() {
  static const WiringFarm farm = fuzz::ReadWiringFarm(GameRegistry(), SC_SOURCE_DIR);
  return farm;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

TEST(WiringInputs, TheFarmHasEntriesOperationsAndStatesToWire) {
  EXPECT_GT(Farm().entries.size(), 20u);
  EXPECT_GT(Farm().operations.size(), 100u);
  EXPECT_GT(Farm().states.size(), 3u);
}

TEST(WiringInputs, EachGroupOfFourBytesIsOneChange) {
  const WiringFarm& w = Farm();
  // Entry 1 to operation 2; a clip event at 0.5 s on state 0 calling its object's first
  // operation; a last group cut short is ignored.
  Json farm = fuzz::WiredFarm(w, Bytes({0, 1, 0, 2, 1, 0, 48, 0, 0, 3}));
  const Json& entry = farm[Json::json_pointer(w.entries[1])];
  EXPECT_EQ(entry["target"], w.operations[2].target);
  EXPECT_EQ(entry["call"], w.operations[2].name);
  const Json& events = farm[Json::json_pointer(w.states[0].pointer)]["events"];
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["time"], 0.5);
  EXPECT_EQ(events.back()["call"], w.states[0].receivers[0]);
  EXPECT_EQ(farm[Json::json_pointer(w.entries[3])], w.farm[Json::json_pointer(w.entries[3])]);
}

TEST(WiringInputs, AWiredFarmPlaysItsSeconds) {
  EXPECT_EQ(fuzz::PlayWiringBytes(GameRegistry(), "", SC_SOURCE_DIR), 0);
  EXPECT_EQ(fuzz::PlayWiringBytes(GameRegistry(), Bytes({0, 0, 0, 0, 1, 1, 40, 1}), SC_SOURCE_DIR),
            0);
}

}  // namespace
}  // namespace sc::test
