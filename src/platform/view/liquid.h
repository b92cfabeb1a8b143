#pragma once
// A liquid volume drawn filled to a level from 0 to 1. Data only: the viewer draws it.
#include <algorithm>
#include <cmath>

#include "platform/core/component.h"

namespace sc {

class LiquidRenderer : public Component {
 public:
  float level = 0;

  // Clamped to 0..1 (a value that is not a number reads as empty).
  void SetLevel(float l) { level = std::isnan(l) ? 0.0f : std::clamp(l, 0.0f, 1.0f); }
  // The scene's level is clamped like any other.
  void Awake() override { SetLevel(level); }
};

}  // namespace sc
