#pragma once
// A vector against the one wanted, axis by axis.
#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace sc::test {

inline void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace sc::test
