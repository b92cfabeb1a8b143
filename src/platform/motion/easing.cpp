/*
 * Computes easing progress and converts easings to and from their names. Evaluate settles the ends
 * first, then picks a formula by the enum value; the helpers above it hold the curves that need
 * more than one expression. Many in-out forms are built from the matching in form by InOut, while
 * sine and back have their own. The name table serves both directions of the conversion and is
 * indexed by the enum value.
 */
#include "platform/motion/easing.h"

#include <array>
#include <cmath>

#include "platform/core/math.h"

namespace sc {

namespace {

constexpr float kHalfPi = static_cast<float>(kPi / 2);
constexpr float kTwoPi = static_cast<float>(kPi * 2);
constexpr float kElasticPeriod = 0.3f;
// The in-out curve stretches its period by half again, as the classic curve does.
constexpr float kInOutElasticPeriod = kElasticPeriod * 1.5f;

// Four arcs of one parabola, each shifted to its own low point. As 7.5625 is 2.75 squared, the
// first arc reaches 1 at t = 1 / 2.75; the second is 0.5 / 2.75 from its centre at either edge,
// giving 0.25 + 0.75 = 1, so the arcs meet without a jump.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float InElastic(float t, float period = kElasticPeriod) {
  // The formula misses 0 slightly at t = 0 (about -0.0005 with the default period), so the ends
  // are set outright.
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  // A quarter period of shift puts the sine at -1 when t reaches 1, so the curve lands on 1.
  float s = period / 4;
  t -= 1;
  return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period);
}

// The mirror of InElastic with the default period: equal to 1 - InElastic(1 - t).
float OutElastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  float s = kElasticPeriod / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / kElasticPeriod) + 1;
}

// The in-out forms of a curve: `in` over the first half, mirrored over the second.
template <class F>
float InOut(F in, float t) {
  // With a square as `in`, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The halves meet at 0.5
  // only if in(1) is 1.
  return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

float InPower(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float OutPower(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }

// The order must match the enum in the header. A missing name would still compile, leaving the
// last entry empty and shifting those after the gap.
constexpr std::array<std::string_view, static_cast<size_t>(Ease::Count)> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce"};

}  // namespace

float Evaluate(Ease ease, float t) {
  // Exact ends matter because some formulas miss them: OutExpo would give about 0.999 at 1. Beyond
  // 1, the circular curve would take the root of a negative number.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  auto inExpo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * (x - 1)); };
  auto inCirc = [](float x) { return 1 - std::sqrt(1 - x * x); };
  // Dips below 0 before rising: x = 0.5 gives about -0.088.
  auto inBack = [](float x) { return x * x * ((kOvershoot + 1) * x - kOvershoot); };
  auto inBounce = [](float x) { return 1 - OutBounce(1 - x); };
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(static_cast<float>(kPi) * t) - 1);
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOut([](float x) { return InPower(x, 2); }, t);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOut([](float x) { return InPower(x, 3); }, t);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOut([](float x) { return InPower(x, 4); }, t);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOut([](float x) { return InPower(x, 5); }, t);
    case Ease::InExpo: return inExpo(t);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo: return InOut(inExpo, t);
    case Ease::InCirc: return inCirc(t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc: return InOut(inCirc, t);
    case Ease::InBack: return inBack(t);
    case Ease::OutBack: return 1 - inBack(1 - t);
    case Ease::InOutBack: {
      // The in-out form overshoots by the larger factor, as the classic curve does.
      float s = kOvershoot * 1.525f;
      // x runs from 0 to 2, and the second half shifts it to -1 to 0. Both halves give 0.5 at t =
      // 0.5.
      float x = t * 2;
      if (x < 1) return 0.5f * (x * x * ((s + 1) * x - s));
      x -= 2;
      return 0.5f * (x * x * ((s + 1) * x + s) + 2);
    }
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOut([](float x) { return InElastic(x, kInOutElasticPeriod); }, t);
    case Ease::InBounce: return inBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(inBounce, t);
    case Ease::Count: break;
  }
  // Reached by Count or a value outside the enum, which then run as linear, matching the name
  // EaseName gives them.
  return t;
}

std::string_view EaseName(Ease ease) {
  size_t i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
  // The match is exact, case included: "outquad" finds nothing, and the caller decides what that
  // means.
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace sc
