// The bundled farm played headless by the autopilot, frame by frame, as `sugarcorn play` runs
// it (2898 frames of 1/60 s to the end of the plan).
//
//   FarmPlay     the whole play: load, every frame with the autopilot's look and hands, finish
//   EmptyFrames  the baseline: the same number of frames of a scene with nothing in it, through
//                the same runner, so what is left is the farm's own cost
//
// Both report frames per real second; the table after the runs gives the farm against the
// baseline of the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "autopilot.h"
#include "game_types.h"
#include "platform/registry.h"
#include "play.h"
#include "runner.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

constexpr double kPlaySeconds = 48.3;

const Registry& GameRegistry() {
  static const Registry* registry = [] {
    auto* r = new Registry();
    RegisterGameTypes(*r);
    return r;
  }();
  return *registry;
}

std::optional<std::string> FarmPath() {
  std::error_code ec;
  std::optional<fs::path> p =
      FindFarmScene(fs::current_path(ec), fs::read_symlink("/proc/self/exe", ec));
  if (!p) return std::nullopt;
  return p->string();
}

std::string EmptyScenePath() {
  fs::path p = fs::temp_directory_path() / "sugarcorn_bench_empty.scene.json";
  std::ofstream(p) << R"({"objects": [{"name": "Nothing"}]})";
  return p.string();
}

// One run of `scene` for kPlaySeconds; the frames it took, or -1 when it would not load.
int64_t RunOnce(const std::string& scene, bool withPilot) {
  RunOptions options;
  options.scene = scene;
  options.settings = ":memory:";
  options.dt = 1.0 / 60;
  options.seconds = kPlaySeconds;
  std::ostringstream messages;
  Runner runner(GameRegistry(), options, messages);
  Autopilot pilot;
  if (withPilot) runner.SetBeforeFrame([&](Scene& s, int64_t) { pilot.BeforeFrame(s); });
  if (!runner.Start()) return -1;
  while (!runner.finished()) runner.Advance();
  runner.Finish();
  return runner.frame();
}

void Measure(benchmark::State& state, const std::optional<std::string>& scene, bool withPilot) {
  if (!scene) {
    state.SkipWithError("scenes/farm.json not found; run from the source folder");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    int64_t n = RunOnce(*scene, withPilot);
    if (n < 0) {
      state.SkipWithError("the scene did not load");
      return;
    }
    frames += n;
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void FarmPlay(benchmark::State& state) {
  Measure(state, FarmPath(), true);
}
void EmptyFrames(benchmark::State& state) {
  Measure(state, EmptyScenePath(), false);
}

BENCHMARK(EmptyFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(FarmPlay)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration, to set the farm against the baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (!r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto base = times_.find("EmptyFrames");
    auto farm = times_.find("FarmPlay");
    if (base == times_.end() || farm == times_.end() || base->second <= 0) return;
    std::printf("\nFarmPlay against EmptyFrames (same frames, same runner): %.1fx\n",
                farm->second / base->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sc::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
