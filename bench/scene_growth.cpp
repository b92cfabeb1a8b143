// Scenes that grow: each loads from JSON text, wakes, plays a few frames and ends, at 1x, 4x
// and 16x of a base size. Each step of 4x should cost about 4x (linear); a step that costs
// much more is a scan of everything per object somewhere in load, copy, destroy or end.
//
//   PooledManagers/N  N pool owners, each copying its pools (pickups, leaf bursts and "+1"
//                     texts, 4 x 100 copies) on creation; the main camera last in the file
//   TextObjects/N     N "+1" texts, each reaching its label by path; the camera last
//   ParseOnly/N       the floor: the same texts' JSON parsed and walked, nothing built
//
// After the runs a table gives each size against the one 4x smaller (goal: at most 4.5x) and
// the texts against the floor of their size; each step is a line of the closing bench table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_table.h"
#include "game_types.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace sc {
namespace {

constexpr int kFrames = 6;
constexpr double kDt = 1.0 / 60;
constexpr int kPoolSize = 100;
constexpr long kPooledSizes[] = {5, 20, 80};
constexpr long kTextSizes[] = {2500, 10000, 40000};

const char* kTemplates = R"([
  {"name": "Cane", "components": [{"type": "particleScript", "speed": 22, "cropType": "SugarCane"}],
   "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
                {"name": "Spin", "children": [{"name": "Piece"}]}]},
  {"name": "Corn", "components": [{"type": "particleScript", "speed": 22, "cropType": "Corn"}],
   "children": [{"name": "Body"}, {"name": "Spin", "children": [{"name": "Husk"}]}]},
  {"name": "Leaves", "components": [{"type": "particleScript", "cropType": "None"},
                                    {"type": "ParticleEmitter", "playOnAwake": true}]},
  {"name": "PlusOne", "components": [{"type": "TextLabel", "world": true},
   {"type": "TextMovement", "earningText": {"ref": ".", "component": "TextLabel"}}]}])";

const char* kCamera = R"({"name": "Cam", "components": [{"type": "Camera", "main": true}]})";

std::string PooledManagers(long n) {
  std::string s = std::string(R"({"templates": )") + kTemplates + R"(, "objects": [)";
  s += R"({"name": "Player", "children": [{"name": "Basket"}]})";
  for (long i = 0; i < n; ++i) {
    s += R"(, {"name": "Particles", "components": [{"type": "ParticleManager",
      "sugarCaneParticle": {"template": "Cane"}, "cornParticle": {"template": "Corn"},
      "leaveParticles": {"template": "Leaves"}, "textParticle": {"template": "PlusOne"},
      "finalTarget": {"ref": "Player/Basket"}, "SpawnCounter": )" +
         std::to_string(kPoolSize) + "}]}";
  }
  return s + ", " + kCamera + "]}";
}

std::string TextObjects(long n) {
  std::string s = R"({"objects": [)";
  for (long i = 0; i < n; ++i) {
    std::string name = "Text" + std::to_string(i);
    s += R"({"name": ")" + name + R"(", "components": [{"type": "TextLabel", "world": true},
      {"type": "TextMovement", "earningText": {"ref": ")" +
         name + R"(", "component": "TextLabel"}}]}, )";
  }
  return s + kCamera + "]}";
}

// Load, wake, a few frames, end: what a run of the file costs.
void Play(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    std::vector<FileProblem> problems;
    std::optional<Json> doc = ParseJsonText(text, "bench", kSceneLimits, problems);
    if (!doc) {
      state.SkipWithError("the scene is not JSON");
      return;
    }
    auto scene = std::make_unique<Scene>(GameRegistry());
    if (!LoadSceneContent(*scene, *doc, "bench", problems)) {
      state.SkipWithError(("the scene did not load: " + problems[0].message).c_str());
      return;
    }
    for (int f = 0; f < kFrames; ++f) scene->Frame(kDt);
    if (scene->faultCount() != 0) {
      state.SkipWithError("the scene faulted");
      return;
    }
    scene.reset();
  }
  state.counters["KiB"] = static_cast<double>(text.size()) / 1024;
}

void PooledManagersBench(benchmark::State& state) {
  Play(state, PooledManagers(state.range(0)));
}
void TextObjectsBench(benchmark::State& state) {
  Play(state, TextObjects(state.range(0)));
}
void ParseOnly(benchmark::State& state) {
  std::string text = TextObjects(state.range(0));
  for (auto _ : state) {
    std::vector<FileProblem> problems;
    std::optional<Json> doc = ParseJsonText(text, "bench", kSceneLimits, problems);
    size_t names = 0;
    for (const Json& o : (*doc)["objects"]) names += o["name"].get_ref<const std::string&>().size();
    benchmark::DoNotOptimize(names);
  }
}

void PooledSizes(benchmark::internal::Benchmark* b) {
  for (long n : kPooledSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}
void TextSizes(benchmark::internal::Benchmark* b) {
  for (long n : kTextSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(PooledManagersBench)->Name("PooledManagers")->Apply(PooledSizes);
BENCHMARK(TextObjectsBench)->Name("TextObjects")->Apply(TextSizes);
BENCHMARK(ParseOnly)->Apply(TextSizes);

// Each size against the one 4x smaller, and the texts against the floor of the same size; the
// medians when the runs are repeated. A shape with a size missing is reported as missing, not
// as linear.
void PrintGrowth(const bench::MedianReporter& r) {
  std::printf("\n%-16s %8s %12s %12s %12s\n", "shape", "n", "ms", "x previous", "x floor");
  bool linear = true, missing = false;
  // The floor's own growth is shown, not held to the goal: it is the JSON library's.
  auto shape = [&](const char* name, const long(&sizes)[3], const char* floorName, bool held) {
    double previous = NAN;
    for (long n : sizes) {
      std::string at = "/" + std::to_string(n);
      double t = r.Cpu(name + at), growth = t / previous;
      double floor = floorName ? t / r.Cpu(floorName + at) : NAN;
      std::printf("%-16s %8ld %12.2f %12s %12s\n", name, n, t,
                  std::isfinite(growth) ? bench::Format("%.2fx", growth).c_str() : "",
                  std::isfinite(floor) ? bench::Format("%.2fx", floor).c_str() : "");
      if (!held) {
        previous = t;
        continue;
      }
      if (!std::isfinite(t)) missing = true;
      if (std::isfinite(previous) && !(growth <= 4.5)) linear = false;
      if (std::isfinite(previous)) {
        bench::TableLine(
            std::string(name) + ", " + std::to_string(n) + " against " + std::to_string(n / 4),
            bench::Format("%.2f ms", t), bench::Format("%.2f ms", previous), growth, 4.5);
      }
      previous = t;
    }
  };
  shape("PooledManagers", kPooledSizes, nullptr, true);
  shape("TextObjects", kTextSizes, "ParseOnly", true);
  shape("ParseOnly", kTextSizes, nullptr, false);
  std::printf("\ngrowth per 4x step %s 4.5x%s\n", linear ? "within" : "OVER",
              missing ? " (some sizes did not run)" : "");
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintGrowth);
}
