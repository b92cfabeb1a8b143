// The bundled farm played headless by the autopilot, frame by frame, as `sugarcorn play` runs
// it (2898 frames of 1/60 s to the end of the plan), and generated farms with 4 and 16 times
// its fields (each field copied beside the others, its references pointing into the copy).
//
//   FarmPlay/K     the whole play of the farm with K times the fields: load, every frame with
//                  the autopilot's look and hands, finish
//   EmptyFrames    the baseline: the same number of frames of a scene with nothing in it, through
//                  the same runner, so what is left is the farm's own cost
//   SteadyFrame/K  one idle frame of that farm a minute in, without the autopilot (the player
//                  where the farm starts it, so every size is measured in the same state: the
//                  same place and contacts), with the heap allocations each frame makes (goal:
//                  none)
//
// The table after the runs gives frames per second, each farm against the bundled one (its cost
// per frame should grow no faster than its fields) and the allocations per steady frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "autopilot/autopilot.h"
#include "autopilot/play.h"
#include "autopilot/play.h"
#include "bench_table.h"
#include "game_types.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/registry.h"
#include "platform/physics/physics.h"
#include "run/runner.h"
#include "run/runner.h"
#include "support/allocation_counter.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

constexpr double kPlaySeconds = 48.3;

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

// The farm with `times` as many fields: each field under Fields copied (times - 1) more
// times, set off to the side of the last, with its own name and its references moved into
// the copy. Written once per size to the temporary folder.
std::optional<std::string> BiggerFarm(int times) {
  std::optional<std::string> farm = FarmPath();
  if (!farm || times <= 1) return farm;
  fs::path out = fs::temp_directory_path() /
                 ("sugarcorn_bench_farm_x" + std::to_string(times) + ".scene.json");
  std::ifstream in(*farm);
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded() || !scene.contains("objects")) return std::nullopt;
  for (nlohmann::json& root : scene["objects"]) {
    if (root.value("name", "") != "Fields" || !root.contains("children")) continue;
    nlohmann::json copies = nlohmann::json::array();
    for (const nlohmann::json& field : root["children"]) {
      std::string name = field.value("name", "");
      for (int k = 1; k < times; ++k) {
        std::string text = field.dump();
        std::string copyName = name + "Copy" + std::to_string(k);
        // References name the field by path: "Fields/Name" alone or "Fields/Name/...".
        for (const char* end : {"\"", "/"}) {
          std::string from = "\"Fields/" + name + end, to = "\"Fields/" + copyName + end;
          for (size_t at = text.find(from); at != std::string::npos;
               at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
          }
        }
        nlohmann::json copy = nlohmann::json::parse(text);
        copy["name"] = copyName;
        nlohmann::json position = copy.value("position", nlohmann::json::array({0, 0, 0}));
        position[2] = position[2].get<double>() - 14.0 * k;
        copy["position"] = position;
        copies.push_back(std::move(copy));
      }
    }
    for (nlohmann::json& c : copies) root["children"].push_back(std::move(c));
  }
  std::ofstream(out) << scene.dump();
  return out.string();
}

RunOptions Options(const std::string& scene, double seconds) {
  RunOptions options;
  options.scene = scene;
  options.settings = ":memory:";
  options.dt = 1.0 / 60;
  options.seconds = seconds;
  return options;
}

// One run of `scene` for kPlaySeconds; the frames it took, or -1 when it would not load.
int64_t RunOnce(const std::string& scene, bool withPilot) {
  std::ostringstream messages;
  Runner runner(GameRegistry(), Options(scene, kPlaySeconds), messages);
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
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

void FarmPlay(benchmark::State& state) {
  Measure(state, BiggerFarm(static_cast<int>(state.range(0))), true);
}
void EmptyFrames(benchmark::State& state) {
  Measure(state, EmptyScenePath(), false);
}

// One idle frame of the farm a minute in, the player left standing where the farm starts it:
// every size in the same state (the player's place, its contacts; the autopilot's plan would
// leave it somewhere else at each size), and a frame that must allocate nothing.
void SteadyFrame(benchmark::State& state) {
  std::optional<std::string> scene = BiggerFarm(static_cast<int>(state.range(0)));
  if (!scene) {
    state.SkipWithError("scenes/farm.json not found; run from the source folder");
    return;
  }
  std::ostringstream messages;
  Runner runner(GameRegistry(), Options(*scene, 36000), messages);
  if (!runner.Start()) {
    state.SkipWithError("the scene did not load");
    return;
  }
  for (int i = 0; i < 60 * 60; ++i) runner.Advance();
  long before = allocations::made.load();
  for (auto _ : state) runner.Advance();
  long made = allocations::made.load() - before;
  state.counters["allocs/frame"] =
      static_cast<double>(made) / static_cast<double>(state.iterations());
  Scene& world = *runner.scene();
  for (GameObject* root : world.roots()) {
    if (root->name() != "Player") continue;
    state.counters["player x"] = root->transform().position().x;
    state.counters["player z"] = root->transform().position().z;
  }
  if (PhysicsWorld* physics = world.FindSystem<PhysicsWorld>()) {
    state.counters["contacts"] = static_cast<double>(physics->contactCount());
  }
  runner.Finish();
}

BENCHMARK(EmptyFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(FarmPlay)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(SteadyFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::MedianReporter& r) {
  double empty = r.Cpu("EmptyFrames");
  double frames = r.Counter("EmptyFrames", "frames");
  std::printf("\n%-26s %12s %12s %14s %14s %14s %10s\n", "", "play ms", "frames/s", "play/empty",
              "steady us", "allocs/frame", "contacts");
  std::printf("%-26s %12.1f %12.0f %14.2f\n", "empty frames", empty, frames / empty * 1000, 1.0);
  for (int k : {1, 4, 16}) {
    std::string play = "FarmPlay/" + std::to_string(k), steady = "SteadyFrame/" + std::to_string(k);
    double t = r.Cpu(play);
    std::printf("%-26s %12.1f %12.0f %14.2f %14.1f %14.2f %10.0f\n",
                (std::to_string(k) + "x the fields").c_str(), t,
                r.Counter(play, "frames") / t * 1000, t / empty, r.Cpu(steady),
                r.Counter(steady, "allocs/frame"), r.Counter(steady, "contacts"));
  }
  std::printf("\n");
  double one = r.Cpu("FarmPlay/1"), steadyOne = r.Cpu("SteadyFrame/1");
  bench::TableLine("farm play, bundled farm (frames/s)",
                   bench::Format("%.0f frames/s", r.Counter("FarmPlay/1", "frames") / one * 1000),
                   bench::Format("empty %.0f frames/s", frames / empty * 1000), one / empty, NAN);
  for (int k : {4, 16}) {
    std::string play = "FarmPlay/" + std::to_string(k), steady = "SteadyFrame/" + std::to_string(k);
    bench::TableLine("farm play, " + std::to_string(k) + "x the fields, against the farm",
                     bench::Format("%.1f ms", r.Cpu(play)), bench::Format("1x %.1f ms", one),
                     r.Cpu(play) / one, k);
    bench::TableLine("farm steady frame, " + std::to_string(k) + "x the fields, against the farm",
                     bench::Format("%.1f us", r.Cpu(steady)),
                     bench::Format("1x %.1f us", steadyOne), r.Cpu(steady) / steadyOne, k);
  }
  for (int k : {1, 4, 16}) {
    double allocs = r.Counter("SteadyFrame/" + std::to_string(k), "allocs/frame");
    bench::TableLine("heap allocations per steady farm frame, " + std::to_string(k) + "x",
                     bench::Format("%.4f", allocs), "0", allocs, 0);
  }
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintRatios);
}
