// A frame's fixed steps are capped: at most as many as fit 1/3 s of game time, and at most
// Scene::kMaxFixedStepsPerFrame. The rest are dropped, one fault of the scene, and fixed time
// falls behind the game clock, which keeps its pace.
#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_world.h"

namespace sc::test {
namespace {

TEST(FixedStepCap, AFrameRunsAtMostItsStepsAndDropsTheRestWithOneFault) {
  struct Row {
    double fixedTimestep, dt, timeScale;
    int steps;  // in each of two frames
    bool dropped;
  } rows[] = {
      {0.02, 0.1, 1, 5, false},          {0.02, 0.3, 1, 15, false}, {0.02, 1, 1, 16, true},
      {0.0001, 1.0 / 60, 100, 16, true}, {0.1, 0.5, 1, 3, true},    {0.5, 1, 1, 1, true},
      {0.05, 0.1, 2, 4, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "step " << row.fixedTimestep << ", dt " << row.dt
                                      << ", scale " << row.timeScale);
    EngineWorld w(SceneSettings{.fixedTimestep = row.fixedTimestep, .timeScale = row.timeScale});
    for (int frame = 1; frame <= 2; ++frame) {
      w.Step(1, row.dt);
      const Time& t = w.scene->time();
      EXPECT_EQ(std::lround(t.fixedTime / row.fixedTimestep), frame * row.steps);
      EXPECT_NEAR(t.time, frame * row.dt * row.timeScale, 1e-9);  // game time keeps its pace
    }
    ASSERT_EQ(w.faults.size(), row.dropped ? 1u : 0u) << w.FaultText();
    if (row.dropped) {
      EXPECT_EQ(w.faults[0].object, "");
      EXPECT_NE(w.faults[0].message.find("fixed time fell behind"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace sc::test
