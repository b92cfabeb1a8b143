// Travel along a path of points: the step limit, the depth a piece keeps, the reach of a
// point and where a path ends for a given end margin.
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/motion/path_follower.h"
#include "support/engine_world.h"
#include "support/expect_near.h"

namespace sc::test {
namespace {

TEST(PathFollower, APointCountsAsReachedStrictlyWithinItsReachWhateverTheDepth) {
  struct Case {
    Vec3 piece, point;
    bool reached;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0.19f, 0, 0}, true},
      {{0, 0, 0}, {0.2f, 0, 0}, false},
      {{0, 0, 0}, {0, -0.19f, 0}, true},
      {{0, 0, 0}, {0, 0, 0}, true},
      // Depth is the piece's own: a point far behind it in z is still reached.
      {{1, 1, 0}, {1, 1, 40}, true},
      {{0, 0, 3}, {0.15f, 0.15f, 3}, false},  // 0.212 away on the diagonal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReachedPathPoint(c.piece, c.point), c.reached)
        << c.point.x << "," << c.point.y << "," << c.point.z;
  }
}

TEST(PathFollower, APathEndsAtTheFirstReachedPointAtOrPastItsLengthLessTheMargin) {
  struct Case {
    int length;
    float margin;
    int lastPoint;  // the point at which the piece stops
  };
  const Case cases[] = {
      {5, 2, 3}, {2, 2, 0}, {4, 1, 3}, {4, 2, 2}, {4, 1.5f, 3}, {4, 2.5f, 2}, {1, 1, 0},
  };
  for (const Case& c : cases) {
    int index = 0;
    while (PathGoesOn(c.length, c.margin, index)) ++index;
    EXPECT_EQ(index, c.lastPoint) << c.length << " points, margin " << c.margin;
  }
}

class PathStepTest : public ::testing::Test {
 protected:
  PathStepTest() : piece(w.Object("Piece").transform()), point(w.Object("Point").transform()) {}
  EngineWorld w;
  Transform& piece;
  Transform& point;
};

TEST_F(PathStepTest, APieceMovesAtMostOneStepTowardsThePointAtItsOwnDepth) {
  piece.SetPosition({0, 0, 7});
  point.SetPosition({3, 4, -2});
  PathStep step = StepAlongPath(piece, point, 1);
  ExpectNear(step.goal, {3, 4, 7});
  ExpectNear(piece.position(), {0.6f, 0.8f, 7});
  EXPECT_FALSE(step.reached);
}

TEST_F(PathStepTest, APieceWithinOneStepLandsOnItsGoalAndHasReachedIt) {
  piece.SetPosition({0, 0, 1});
  point.SetPosition({0.5f, 0, 9});
  PathStep step = StepAlongPath(piece, point, 1);
  EXPECT_EQ(piece.position(), (Vec3{0.5f, 0, 1}));
  EXPECT_TRUE(step.reached);
}

TEST_F(PathStepTest, APieceThatStopsShortButWithinReachHasReachedIt) {
  piece.SetPosition({0, 0, 0});
  point.SetPosition({1.1f, 0, 0});
  PathStep step = StepAlongPath(piece, point, 1);
  ExpectNear(piece.position(), {1, 0, 0});
  EXPECT_TRUE(step.reached);
  // A frame with no time moves nothing.
  piece.SetPosition({0, 0, 0});
  EXPECT_FALSE(StepAlongPath(piece, point, 0).reached);
  ExpectNear(piece.position(), {0, 0, 0});
}

}  // namespace
}  // namespace sc::test
