#pragma once
// The scene's clocks. The caller advances them by a frame time, so a run is deterministic.
#include <cstdint>

namespace sc {

struct Time {
  double deltaTime = 0;           // game seconds of this frame (the fixed step inside fixed steps)
  double unscaledDeltaTime = 0;   // real seconds of this frame
  double time = 0;                // game time: scaled, up to the end of the current frame
  double realtimeSinceStartup = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;           // game time of the last fixed step
  double timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

// Game-time comparisons forgive the rounding of summed frame times.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace sc
