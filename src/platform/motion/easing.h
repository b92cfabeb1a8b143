#pragma once
// Easing curves: the standard Penner set plus linear. Each maps t in [0, 1] to a progress
// that starts at 0 and ends at 1 (Back and Elastic overshoot on the way).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sc {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Count
};

// The tweens' default when a step names no easing.
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kOvershoot = 1.70158f;

float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace sc
