// Shapes that once cost the square of their size from a small file (thousands of clip events
// listed latest first; hundreds of walkers on a path of thousands of points), each at two sizes
// 4x apart, played as the real binary plays a file: each finishes its 10 s of game time, with
// no fault. Their cost against their size is bench/runaway_shapes's.
#include <gtest/gtest.h>

#include <string>

#include "app/app_fixture.h"
#include "support/runaway_shapes.h"

namespace sc::test {
namespace {

struct ShapeCase {
  const char* name;
  nlohmann::json scene;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class RunawayShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RunawayShapes, PlaysItsTenSecondsWithoutAFault) {
  FileFolder folder;
  std::string scene = folder.Write("shape.scene.json", GetParam().scene.dump());
  RunResult r = RunBinary(folder, "run " + scene + " --seconds 10 --settings :memory: --trace -");
  ASSERT_EQ(r.status, 0) << r.messages;
  EXPECT_NE(r.messages.find("600 frames, 10 s of game time, 0 fault(s)"), std::string::npos)
      << r.messages;
  EXPECT_FALSE(r.HasLine("\"fault\"")) << r.TraceText();
}

INSTANTIATE_TEST_SUITE_P(
    FaultMatrix, RunawayShapes,
    ::testing::Values(ShapeCase{"ClipEvents4000", ClipEventsScene(4000)},
                      ShapeCase{"ClipEvents16000", ClipEventsScene(16000)},
                      ShapeCase{"Walkers200OnPath3000", PathWalkersScene(200, 3000)},
                      ShapeCase{"Walkers800OnPath12000", PathWalkersScene(800, 12000)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sc::test
