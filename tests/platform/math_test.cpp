// Vector and rotation helpers: the edges (wrapping, zero lengths, opposite rotations) and a
// grid of Euler angles that must come back as the same rotation.
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sc {
namespace {

// Checks the rotation and vector helpers on hand-picked rows and a grid of angles. Rotations are
// mostly compared by the angle between them, in degrees, because q and -q are the same rotation
// and several Euler triples can describe it. The tests share no state, so their order doesn't
// matter.
TEST(Math, WrapDegreesLandsInZeroTo360) {
  struct Row {
    float in, out;
  } rows[] = {{0, 0}, {-0.0f, 0}, {360, 0}, {720, 0}, {-360, 0}, {-90, 270},
              {450, 90}, {359.5f, 359.5f}, {-1e-7f, 0}, {1e-3f, 1e-3f}};
  for (const Row& row : rows) {
    float w = WrapDegrees(row.in);
    EXPECT_GE(w, 0.0f) << row.in;
    // -1e-7 plus 360 rounds to exactly 360 in float, so that row fails unless the result is
    // brought back to 0.
    EXPECT_LT(w, 360.0f) << row.in;
    // -0.0f passes the comparison with 0 above; only its sign bit gives it away.
    EXPECT_FALSE(std::signbit(w)) << row.in;
    EXPECT_NEAR(w, row.out, 1e-4f) << row.in;
  }
}

TEST(Math, EulerRoundTripOverAGrid) {
  for (float x = -180; x <= 180; x += 15) {
    for (float y = -180; y <= 180; y += 30) {
      for (float z = -180; z <= 180; z += 45) {
        Quat q = Euler({x, y, z});
        Vec3 e = ToEuler(q);
        // Stops at the first failure, since the grid has 25 x 13 x 9 = 2925 rotations.
        ASSERT_LT(Angle(Euler(e), q), 0.05f) << x << "," << y << "," << z;
      }
    }
  }
}

TEST(Math, SlerpEndsAndMiddle) {
  Quat a = Euler({0, 0, 0}), b = Euler({0, 90, 0});
  EXPECT_LT(Angle(Slerp(a, b, 0), a), 1e-2f);
  EXPECT_LT(Angle(Slerp(a, b, 1), b), 1e-2f);
  EXPECT_LT(Angle(Slerp(a, b, 0.5f), Euler({0, 45, 0})), 1e-2f);
  // The same rotation written with the opposite sign still goes the short way.
  Quat negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_LT(Angle(Slerp(a, negB, 0.5f), Euler({0, 45, 0})), 1e-2f);
  // With equal ends the angle is zero, and the usual slerp formula divides by its sine.
  EXPECT_LT(Angle(Slerp(a, a, 0.3f), a), 1e-2f);
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
  struct Row {
    Vec3 forward, up;
  } rows[] = {{{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -3}, {0, 1, 0}},
              {{1, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}}};
  for (const Row& row : rows) {
    Quat q = LookRotation(row.forward, row.up);
    Vec3 f = q * Vec3::Forward(), n = Normalize(row.forward);
    EXPECT_NEAR(Dot(f, n), 1, 1e-4f) << row.forward.x << "," << row.forward.y << "," << row.forward.z;
    EXPECT_NEAR(Length(q * Vec3::Up()), 1, 1e-4f);
    // When forward is parallel to up the result is 0, hence the small tolerance below it.
    EXPECT_GE(Dot(q * Vec3::Up(), row.up), -1e-4f);
  }
  EXPECT_EQ(LookRotation({0, 0, 0}), Quat::Identity());
}

TEST(Math, LengthsAndSteps) {
  EXPECT_EQ(Normalize(Vec3{}), Vec3{});
  EXPECT_NEAR(Length(Normalize(Vec3{3, 4, 0})), 1, 1e-6f);
  EXPECT_EQ(Normalize(Quat{0, 0, 0, 0}), Quat::Identity());
  EXPECT_EQ(MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vec3{3, 0, 0}));
  // A step of 3 over a distance of 1 stops at the target.
  EXPECT_EQ(MoveTowards({0, 0, 0}, {1, 0, 0}, 3), (Vec3{1, 0, 0}));
  EXPECT_EQ(MoveTowards({2, 2, 2}, {2, 2, 2}, 0), (Vec3{2, 2, 2}));
  EXPECT_NEAR(Angle(Euler({0, 30, 0}), Euler({0, -30, 0})), 60, 1e-2f);
  EXPECT_NEAR(Angle(Euler({0, 0, 0}), Euler({0, 180, 0})), 180, 1e-2f);
  // The axis has length 5 and must not affect the angle.
  EXPECT_NEAR(Angle(AngleAxis(90, {0, 0, 5}), Euler({0, 0, 90})), 0, 1e-2f);
}

}  // namespace
}  // namespace sc
