/*
 * Plays a scene with the autopilot at the controls, either the bundled farm or the scene of an
 * ordinary run. A PilotSession hooks the autopilot and its progress ticker into the Runner before
 * the first frame, PlayToEnd advances frame by frame, and the session and the runner are then
 * finished in that order. The runner's finishing status decides whether a summary is written, and
 * Play also weighs faults and the autopilot's goals into its exit status.
 */
#include "autopilot/play.h"

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <system_error>

#include "autopilot/autopilot.h"
#include "autopilot/autopilot_report.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "run/runner.h"

namespace sc {

namespace {

namespace fs = std::filesystem;

const fs::path kFarm = fs::path("scenes") / "farm.json";

// The error_code form keeps a path that cannot be examined from throwing; it counts as no file.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Resolves Linux's link to the running executable. On failure the path is empty, which
// FindFarmScene takes as having no binary to search from.
fs::path ThisBinary() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

// The autopilot with its progress lines, fed before each of the runner's frames.
struct PilotSession {
  Autopilot pilot;
  ProgressTicker ticker;
  explicit PilotSession(std::ostream& out) : ticker(out) {}
  void Attach(Runner& runner) {
    // The callback holds this object's address, so the session must stay in place until the last
    // frame. The autopilot goes first, so the ticker reports its state after it has acted for this
    // frame.
    runner.SetBeforeFrame([this](Scene& scene, int64_t) {
      pilot.BeforeFrame(scene);
      ticker.Tick(pilot, scene.time().time);
    });
  }
  void Finish(Runner& runner) {
    if (runner.scene()) ticker.Finish(pilot, runner.scene()->time().time);
  }
};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Starts the run and advances it to its end (or, if asked, until the autopilot is done);
// the real seconds it took, for the frames per second.
double PlayToEnd(Runner& runner, const Autopilot& pilot, bool stopWhenPilotDone) {
  // A failed start gives 0 seconds; callers learn of it from the status of Runner::Finish. The
  // clock is read after Start returns, so the time spent there does not lower the frames per
  // second.
  if (!runner.Start()) return 0;
  Clock::time_point start = Clock::now();
  while (!runner.finished()) {
    runner.Advance();
    if (stopWhenPilotDone && pilot.finished()) break;
  }
  return SecondsSince(start);
}

PlayTotals Totals(Runner& runner, double realSeconds) {
  PlayTotals t;
  t.gameTime = runner.scene() ? runner.scene()->time().time : 0;
  t.frames = runner.frame();
  t.realSeconds = realSeconds;
  t.faults = runner.faults();
  return t;
}

}  // namespace

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

std::optional<fs::path> BundledFarm() {
  std::error_code ec;
  return FindFarmScene(fs::current_path(ec), ThisBinary());
}

std::optional<fs::path> FindFarmScene(const fs::path& currentDir, const fs::path& binary) {
  if (IsFile(currentDir / kFarm)) return currentDir / kFarm;
  if (binary.empty()) return std::nullopt;
  for (fs::path dir = binary.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (IsFile(dir / kFarm)) return dir / kFarm;
    // The parent of the root is the root itself, so without this break an absolute path would loop
    // forever. A binary in /src/build tries /src/build, /src, then /.
    if (dir == dir.parent_path()) break;
  }
  return std::nullopt;
}

int Play(const Registry& registry, const PlayOptions& options, std::ostream& out,
         std::ostream& err) {
  // Written as a negated comparison so that NaN is refused along with 0 and negative lengths.
  if (options.seconds && !(*options.seconds > 0)) {
    err << "sugarcorn play: --seconds must be more than 0\n";
    return 2;
  }
  std::optional<fs::path> farm = BundledFarm();
  if (!farm) {
    err << "sugarcorn play: cannot find the bundled farm, " << kFarm.string()
        << ", in the current folder or above the sugarcorn binary; run it from the source "
           "folder, or use sugarcorn run SCENE --autopilot\n";
    return 2;
  }
  if (!options.headless) {
    out << "sugarcorn play: "
        << (!options.whyHeadless.empty() ? options.whyHeadless
            : HasDisplay()               ? "there is no viewer"
                                         : "no display")
        << ", so the farm plays headless with the autopilot\n";
  }
  out << "sugarcorn play: " << farm->string() << "\n";

  RunOptions run;
  run.scene = farm->string();
  // The autopilot's game is a demonstration, not the player's own: nothing is kept.
  run.settings = ":memory:";
  run.dt = 1.0 / 60;
  run.seconds = options.seconds ? *options.seconds : kPlayTimeLimit;
  Runner runner(registry, run, err);
  PilotSession session(out);
  session.Attach(runner);

  // Asked for no length, the game ends when the autopilot has nothing left to do.
  double realSeconds = PlayToEnd(runner, session.pilot, !options.seconds);
  session.Finish(runner);
  int status = runner.Finish();
  if (status == 2) return 2;
  WriteSummary(out, session.pilot, Totals(runner, realSeconds));
  bool good = status == 0 && runner.faults() == 0 && session.pilot.goalsReached();
  return good ? 0 : 1;
}

int RunWithAutopilot(const Registry& registry, const RunOptions& options, std::ostream& messages) {
  Runner runner(registry, options, messages);
  PilotSession session(messages);
  session.Attach(runner);
  // The run's own length decides its end here, even when the autopilot is done earlier.
  double realSeconds = PlayToEnd(runner, session.pilot, false);
  session.Finish(runner);
  int status = runner.Finish();
  if (status != 2) WriteSummary(messages, session.pilot, Totals(runner, realSeconds));
  return status;
}

}  // namespace sc
