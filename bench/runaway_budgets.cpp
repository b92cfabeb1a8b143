// The shapes of file that once ran away, below their limits: each loads from JSON text and
// plays one second of game time (60 frames), at a size and at 4x. Each should cost about 4x
// (linear), judged against its floor's own growth over the same step, measured in this binary.
//
//   HeavyCopies/N     one manager filling a pool of 1000 copies of a template with N colliders
//   TinyFixedStep/N   N falling boxes at the shortest fixed step and the fastest game clock: a
//                     frame runs its most fixed steps (100)
//   EventRoutines/N   N printers whose tiny looping clip starts a never-ending print loop at
//                     each pass (64 a frame each), every loop moving once a fixed step
//   AllocFloor/N      the floor of the copies: 1000 x N blocks of a collider's size allocated
//                     and freed in a plain loop
//   StepFloor/N       the floor of the steps: N points integrated 6000 times in a plain loop
//   ResumeFloor/N     the floor of the routines: as many bare coroutines, each resumed as often
//
// After the runs a table gives each shape's 4x step beside its floor's (goal: at most 1.5x
// the floor's growth), each a line of the closing bench table. Growth is read from the
// quickest repetition: other work on a shared machine only ever adds time.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "bench_table.h"
#include "game_types.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/files/scene_loader.h"

namespace sc {
namespace {

constexpr int kFrames = 60;
constexpr double kDt = 1.0 / 60;
constexpr int kCopies = 1000;
constexpr int kMaxPasses = 64;  // an animation state's passes in one frame
constexpr long kCopySizes[] = {25, 100};
constexpr long kBoxSizes[] = {20, 80};
constexpr long kPrinterSizes[] = {1, 4};

std::string HeavyCopiesText(long components) {
  std::string cube = R"({"name": "Cube", "components": [)";
  for (long i = 0; i < components; ++i)
    cube += std::string(i ? "," : "") + R"({"type": "BoxCollider"})";
  cube += "]}";
  return R"({"templates": [)" + cube +
         R"(], "objects": [{"name": "M", "components": [{"type": "ParticleManager",
          "SpawnCounterCubes": )" +
         std::to_string(kCopies) +
         R"(, "cubeParticle": {"template": "Cube"}, "cornCubeParent": {"ref": "M"}}]}]})";
}

std::string TinyFixedStepText(long boxes) {
  std::string objects;
  for (long i = 0; i < boxes; ++i) {
    objects += R"({"name": "B", "position": [)" + std::to_string(2 * i) +
               R"(, 1, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}]},)";
  }
  return R"({"settings": {"fixedTimestep": 0.0001, "timeScale": 100}, "objects": [)" + objects +
         R"({"name": "Ground", "components": [{"type": "BoxCollider", "size": [1000, 0.1, 1000]}]}]})";
}

std::string EventRoutinesText(long printers) {
  std::string objects;
  for (long i = 0; i < printers; ++i) {
    std::string name = "P" + std::to_string(i);
    std::string ref = R"({"ref": ")" + name + R"("})";
    objects += std::string(i ? "," : "") + R"({"name": ")" + name +
               R"(", "components": [{"type": "PrinterController", "movingFrame": )" + ref +
               R"(, "targetMax": )" + ref + R"(, "targetMin": )" + ref +
               R"(, "printTime": 1, "backToPositionTime": 1000},
               {"type": "AnimationController", "states": [{"name": "S", "length": 0.0001,
                "loop": true, "events": [{"time": 0, "call": "doLoop"}]}]}]})";
  }
  return R"({"objects": [)" + objects + "]}";
}

// Loads `text`, plays a second of game time and ends the scene.
void PlaySecond(benchmark::State& state, const std::string& text) {
  std::vector<FileProblem> problems;
  std::optional<Json> doc = ParseJsonText(text, "bench", kSceneLimits, problems);
  if (!doc) return state.SkipWithError("the text is no scene");
  for (auto _ : state) {
    Scene scene(GameRegistry(), ReadSceneSettings(*doc, "bench", problems));
    if (!LoadSceneContent(scene, *doc, "bench", problems)) return state.SkipWithError("load");
    scene.Begin();
    for (int f = 0; f < kFrames; ++f) scene.Frame(kDt);
    benchmark::DoNotOptimize(scene.objectCount());
  }
}

void HeavyCopies(benchmark::State& state) {
  PlaySecond(state, HeavyCopiesText(state.range(0)));
}
void TinyFixedStep(benchmark::State& state) {
  PlaySecond(state, TinyFixedStepText(state.range(0)));
}
void EventRoutines(benchmark::State& state) {
  PlaySecond(state, EventRoutinesText(state.range(0)));
}

struct ColliderSized {
  char bytes[160];
};

void AllocFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<ColliderSized>> blocks;
    for (long i = 0; i < kCopies * state.range(0); ++i)
      blocks.push_back(std::make_unique<ColliderSized>());
    benchmark::DoNotOptimize(blocks.data());
  }
}

void StepFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Vec3> position(static_cast<size_t>(state.range(0))), velocity(position.size());
    for (int step = 0; step < kFrames * Scene::kMaxFixedStepsPerFrame; ++step) {
      for (size_t i = 0; i < position.size(); ++i) {
        velocity[i].y -= 9.81f * 0.0001f;
        position[i] = position[i] + velocity[i] * 0.0001f;
      }
    }
    benchmark::DoNotOptimize(position.data());
  }
}

struct Bare {
  struct promise_type {
    Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

Bare Looping(float& sink) {
  for (;;) {
    sink += 1;
    co_await std::suspend_always{};
  }
}

// As many loops as the printers start (one at each of a frame's passes), each resumed once a
// fixed step from its start on.
void ResumeFloor(benchmark::State& state) {
  constexpr int kStepsASecond = 50;  // the default fixed step, 0.02 s
  for (auto _ : state) {
    float sink = 0;
    std::vector<std::coroutine_handle<>> loops;
    for (int f = 0; f < kFrames; ++f) {
      for (long i = 0; i < kMaxPasses * state.range(0); ++i) loops.push_back(Looping(sink).handle);
      if ((f + 1) * kStepsASecond / kFrames == f * kStepsASecond / kFrames) continue;
      for (auto h : loops) h.resume();
    }
    for (auto h : loops) h.destroy();
    benchmark::DoNotOptimize(sink);
  }
}

template <size_t N>
void Sizes(benchmark::internal::Benchmark* b, const long (&sizes)[N]) {
  for (long n : sizes) b->Arg(n);
}

#define SHAPE(name, sizes)                                                \
  BENCHMARK(name)                                                         \
      ->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, sizes); }) \
      ->Unit(benchmark::kMillisecond)                                     \
      ->Iterations(3)                                                     \
      ->Repetitions(3)                                                    \
      ->ComputeStatistics("min", bench::Quickest)

SHAPE(HeavyCopies, kCopySizes);
SHAPE(AllocFloor, kCopySizes);
SHAPE(TinyFixedStep, kBoxSizes);
SHAPE(StepFloor, kBoxSizes);
SHAPE(EventRoutines, kPrinterSizes);
SHAPE(ResumeFloor, kPrinterSizes);

void PrintTable(const bench::MedianReporter& r) {
  struct Row {
    const char* shape;
    const char* floor;
    const long* sizes;
    const char* what;
  };
  const Row rows[] = {{"HeavyCopies", "AllocFloor", kCopySizes, "colliders a copy"},
                      {"TinyFixedStep", "StepFloor", kBoxSizes, "boxes"},
                      {"EventRoutines", "ResumeFloor", kPrinterSizes, "printers"}};
  auto at = [](const char* name, long n) { return std::string(name) + "/" + std::to_string(n); };
  for (const Row& row : rows) {
    long small = row.sizes[0], large = row.sizes[1];
    double growth = r.QuickestCpu(at(row.shape, large)) / r.QuickestCpu(at(row.shape, small));
    double floorGrowth = r.QuickestCpu(at(row.floor, large)) / r.QuickestCpu(at(row.floor, small));
    bench::TableLine(std::string(row.shape) + ", " + std::to_string(large) + " against " +
                         std::to_string(small) + " " + row.what,
                     bench::Format("%.2fx", growth),
                     std::string(row.floor) + " " + bench::Format("%.2fx", floorGrowth),
                     growth / floorGrowth, 1.5);
  }
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintTable);
}
