// Every easing against its closed form: both ends, and midpoints worked out by hand.
#include "platform/motion/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sc {
namespace {

constexpr double kPiD = 3.14159265358979323846;

// The cast walks the values from 0 up to Ease::Count, so a curve placed before Count is tested
// without a change here. The ends are compared exactly, not within a tolerance: a curve whose
// formula gives 0.9999999 at t = 1 fails.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(e, 0), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1), 1.0f) << EaseName(e);
    // Outside the range the curve holds its ends.
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 2), 1.0f) << EaseName(e);
    // Close to the ends it is close to them (the exponential curves jump by 2^-10, the
    // circular ones rise as a square root).
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0, 2e-3) << EaseName(e);
    // The tolerance 2e-3 has room for both: 2^-10 is about 0.00098, and a circular curve on its
    // steep side is off by about sqrt(2e-6) = 0.0014.
    EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1, 2e-3) << EaseName(e);
  }
}

TEST(Easing, MidpointsMatchTheClosedForms) {
  // c1 is the overshoot, and c3 = c1 + 1 makes the cubic and square terms of the back curves end
  // at 1. InBack at 0.5 is therefore 2.70158 * 0.125 - 1.70158 * 0.25, about -0.088: below the
  // start, so results must not be clamped to 0..1.
  const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
  const double c4 = 2 * kPiD / 3, c5 = 2 * kPiD / 4.5;
  // Four parabolas that meet at height 1. Since n = d * d, the first reaches 1 at x = 1 / d; the
  // second is 0.5 / d wide on either side of its middle and so climbs 0.25 above 0.75. For x = 0.5
  // the second arc gives 0.015625 + 0.75 = 0.765625.
  auto outBounce = [](double x) {
    const double n = 7.5625, d = 2.75;
    // `top` is the value at u = 0, the lowest point of the arc.
    auto arc = [n](double u, double top) { return n * u * u + top; };
    if (x < 1 / d) return arc(x, 0);
    if (x < 2 / d) return arc(x - 1.5 / d, 0.75);
    if (x < 2.5 / d) return arc(x - 2.25 / d, 0.9375);
    return arc(x - 2.625 / d, 0.984375);
  };
  // The in-out rows use 0.25 or 0.75, one inside each half, because the middle is 0.5 for all of
  // them. The OutBounce rows at 0.2, 0.5, 0.8 and 0.95 land on one arc each.
  struct Row {
    Ease ease;
    double t, expected;
  } rows[] = {
      {Ease::Linear, 0.3, 0.3},
      {Ease::InSine, 0.5, 1 - std::cos(kPiD / 4)},
      {Ease::OutSine, 0.5, std::sin(kPiD / 4)},
      {Ease::InOutSine, 0.25, (1 - std::cos(kPiD / 4)) / 2},
      {Ease::InQuad, 0.5, 0.25},
      {Ease::OutQuad, 0.5, 0.75},
      {Ease::InOutQuad, 0.25, 0.125},
      {Ease::InOutQuad, 0.75, 0.875},
      {Ease::InCubic, 0.5, 0.125},
      {Ease::OutCubic, 0.5, 0.875},
      {Ease::InOutCubic, 0.25, 4 * std::pow(0.25, 3)},
      {Ease::InQuart, 0.5, 0.0625},
      {Ease::OutQuart, 0.5, 0.9375},
      {Ease::InOutQuart, 0.25, 8 * std::pow(0.25, 4)},
      {Ease::InQuint, 0.5, 0.03125},
      {Ease::OutQuint, 0.5, 0.96875},
      {Ease::InOutQuint, 0.75, 1 - std::pow(-2 * 0.75 + 2, 5) / 2},
      {Ease::InExpo, 0.5, std::pow(2, -5)},
      {Ease::OutExpo, 0.5, 1 - std::pow(2, -5)},
      {Ease::InOutExpo, 0.25, std::pow(2, 20 * 0.25 - 10) / 2},
      {Ease::InOutExpo, 0.75, (2 - std::pow(2, -20 * 0.75 + 10)) / 2},
      {Ease::InCirc, 0.5, 1 - std::sqrt(0.75)},
      {Ease::OutCirc, 0.5, std::sqrt(0.75)},
      {Ease::InOutCirc, 0.25, (1 - std::sqrt(1 - std::pow(0.5, 2))) / 2},
      {Ease::InBack, 0.5, c3 * 0.125 - c1 * 0.25},
      {Ease::OutBack, 0.5, 1 + c3 * std::pow(-0.5, 3) + c1 * std::pow(-0.5, 2)},
      {Ease::InOutBack, 0.25, (std::pow(0.5, 2) * ((c2 + 1) * 0.5 - c2)) / 2},
      {Ease::InOutBack, 0.75, (std::pow(-0.5, 2) * ((c2 + 1) * -0.5 + c2) + 2) / 2},
      {Ease::InElastic, 0.5, -std::pow(2, 10 * 0.5 - 10) * std::sin((0.5 * 10 - 10.75) * c4)},
      {Ease::OutElastic, 0.5, std::pow(2, -10 * 0.5) * std::sin((0.5 * 10 - 0.75) * c4) + 1},
      {Ease::OutElastic, 0.1, std::pow(2, -10 * 0.1) * std::sin((0.1 * 10 - 0.75) * c4) + 1},
      {Ease::InOutElastic, 0.25, -(std::pow(2, 20 * 0.25 - 10) * std::sin((20 * 0.25 - 11.125) * c5)) / 2},
      {Ease::InOutElastic, 0.75, (std::pow(2, -20 * 0.75 + 10) * std::sin((20 * 0.75 - 11.125) * c5)) / 2 + 1},
      {Ease::OutBounce, 0.2, outBounce(0.2)},
      {Ease::OutBounce, 0.5, outBounce(0.5)},
      {Ease::OutBounce, 0.8, outBounce(0.8)},
      {Ease::OutBounce, 0.95, outBounce(0.95)},
      {Ease::InBounce, 0.5, 1 - outBounce(0.5)},
      {Ease::InOutBounce, 0.25, (1 - outBounce(1 - 2 * 0.25)) / 2},
      {Ease::InOutBounce, 0.75, (1 + outBounce(2 * 0.75 - 1)) / 2},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(Evaluate(row.ease, static_cast<float>(row.t)), row.expected, 1e-5)
        << EaseName(row.ease) << " at " << row.t;
  }
}

// At 0.5 the two halves of a curve meet, so whichever branch takes that value must give the same
// result: for InOutQuad, 2 * 0.25 = 0.5.
TEST(Easing, TheInOutCurvesPassThroughTheMiddle) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                 Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,
                 Ease::InOutElastic, Ease::InOutBounce}) {
    EXPECT_NEAR(Evaluate(e, 0.5f), 0.5, 1e-5) << EaseName(e);
  }
}

TEST(Easing, BackOvershootsByTheClassicAmount) {
  // The out-back curve peaks where its derivative is zero; with overshoot 1.70158 that peak
  // is 10% past the end.
  float peak = 0;
  // The peak lies near t = 0.58, where the curve is flat, so steps of 0.001 come well within the
  // tolerance.
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.0f));
  EXPECT_NEAR(peak, 1.1f, 1e-3f);
  EXPECT_FLOAT_EQ(kOvershoot, 1.70158f);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Easing, NamesReadBack) {
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    Ease e = static_cast<Ease>(i);
    // An empty optional never equals a value, so a name that is not read back fails here, as do
    // two curves that share one name.
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  // The round trip would pass with any set of distinct names, so two spellings are fixed here.
  EXPECT_EQ(EaseName(Ease::OutBounce), "OutBounce");
  EXPECT_EQ(EaseName(Ease::InOutQuad), "InOutQuad");
  // Case matters, and an empty name gives no easing.
  EXPECT_FALSE(EaseFromName("outbounce").has_value());
  EXPECT_FALSE(EaseFromName("").has_value());
}

}  // namespace
}  // namespace sc
