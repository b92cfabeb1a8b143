#pragma once
// `sugarcorn play` and `sugarcorn run --autopilot`: a scene played by the autopilot, with a
// progress line every game second and a summary at the end.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "run/run_options.h"

namespace sc {

class Registry;

struct PlayOptions {
  // How long to play; unset: until the autopilot is done (at most kPlayTimeLimit).
  std::optional<double> seconds;
  bool headless = false;
  // Why a play that was not asked to be headless is (said in one line first); empty: the
  // display is missing.
  std::string whyHeadless;
};

// Whether there is a display a window could open on ($DISPLAY or $WAYLAND_DISPLAY).
bool HasDisplay();

// The bundled farm, found as FindFarmScene does from the current folder and this binary.
std::optional<std::filesystem::path> BundledFarm();

// Game seconds the farm may take when no length is asked for.
constexpr double kPlayTimeLimit = 600;

// The bundled farm: scenes/farm.json in the current folder, else in the binary's folder or
// one above it (a build folder sits inside the source folder).
std::optional<std::filesystem::path> FindFarmScene(const std::filesystem::path& currentDir,
                                                   const std::filesystem::path& binary);

// Plays the farm; progress and summary go to `out`, the runner's messages to `err`. The exit
// status: 0 when the run ends with no fault and the autopilot's goals reached, 1 otherwise,
// 2 when the farm cannot be found or loaded.
int Play(const Registry& registry, const PlayOptions& options, std::ostream& out,
         std::ostream& err);

// `run` as usual, with the autopilot's hands on the joystick and the back button; its progress
// and summary go to `messages`. The exit status is the run's own.
int RunWithAutopilot(const Registry& registry, const RunOptions& options, std::ostream& messages);

}  // namespace sc
