// The keep-playing autopilot's look at the farm and its hands on the joystick allocate nothing
// in a frame where it only looks and steers, as the engine's own steady frames do: it runs
// beside every frame of a long play. A frame where its plan takes a step (a button pressed,
// which runs the game's own handler; a station seen for the first time) may allocate. This
// binary counts every heap allocation, so it stands apart from the other app tests.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "autopilot/autopilot.h"
#include "game_types.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "run/runner.h"
#include "support/allocation_counter.h"

namespace sc::test {
namespace {

struct Counted {
  long frames = 0;
  long allocations = 0;
  long framesThatAllocated = 0;
  double firstAt = -1;  // game time of the first frame that allocated
  std::string phase;    // and the autopilot's phase then
};

TEST(AutopilotSteadyFrames, LookingAndSteeringAllocateNothing) {
  Registry registry;
  RegisterGameTypes(registry);
  RunOptions options;
  options.scene = std::string(SC_SOURCE_DIR) + "/scenes/farm.json";
  options.settings = ":memory:";
  options.seconds = 9 * 60;  // deliveries until every zone is full (minute 6), then harvests
  options.dt = 0.05;
  std::ostringstream messages;
  Runner runner(registry, options, messages);
  Autopilot pilot;
  pilot.KeepPlaying();
  Counted steady;
  runner.SetBeforeFrame([&](Scene& s, int64_t) {
    Autopilot::Phase before = pilot.phase();
    // The first round sees every station once and grows the lists to their size.
    bool counted = pilot.rounds() >= 1;
    long start = allocations::made.load();
    pilot.BeforeFrame(s);
    long made = allocations::made.load() - start;
    if (!counted || pilot.phase() != before) return;
    ++steady.frames;
    steady.allocations += made;
    if (made == 0) return;
    if (steady.framesThatAllocated++ == 0) {
      steady.firstAt = s.time().time;
      steady.phase = std::string(pilot.PhaseName());
    }
  });
  ASSERT_TRUE(runner.Start()) << messages.str();
  while (!runner.finished()) runner.Advance();
  runner.Finish();
  EXPECT_TRUE(pilot.problems().empty());
  EXPECT_GE(pilot.rounds(), 4);
  EXPECT_GT(steady.frames, 5000);
  EXPECT_EQ(steady.allocations, 0)
      << steady.framesThatAllocated << " of " << steady.frames << " frames, the first at "
      << steady.firstAt << " s (" << steady.phase << ")";
}

}  // namespace
}  // namespace sc::test
