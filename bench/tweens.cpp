// A whole scene frame (Scene::Frame) with many live tweens, as the farm has when every pickup,
// cane and blade is in motion. The scene always holds 5000 objects; the tweens are spread over
// them, four kinds in turn (world move, local rotation, scale, a float through getter and
// setter), looping for ever so the count stays put.
//
//   Frame/0       the same scene with no tweens: the frame's own cost, the floor
//   Frame/2000    the baseline the farm's usual load is compared with
//   Frame/20000   the pool's full size, as the game manager asks for it
//
// Each run also counts heap allocations per frame (this program replaces operator new), which
// must stay at zero. After the runs a table gives each size against the 2000-tween baseline
// and the cost of one tween.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game_types.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "support/allocation_counter.h"

namespace sc {
namespace {

constexpr long kBaseline = 2000;
constexpr int kObjects = 5000;
constexpr double kFrameTime = 1.0 / 60;

struct TweenScene {
  explicit TweenScene(long tweens) : levels(kObjects, 0) {
    RegisterGameTypes(registry);
    scene = std::make_unique<Scene>(registry);
    scene->tweens().SetCapacity(20000, 100);
    GameObject& field = scene->CreateObject("Field");
    std::vector<Transform*> targets;
    for (int i = 0; i < kObjects; ++i) {
      GameObject& o = scene->CreateObject("Pickup", &field);
      o.transform().SetLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
      targets.push_back(&o.transform());
    }
    scene->Begin();
    Tweens& t = scene->tweens();
    for (long i = 0; i < tweens; ++i) {
      size_t k = static_cast<size_t>(i) % targets.size();
      Transform& x = *targets[k];
      float d = 0.5f + static_cast<float>(i % 7) * 0.25f;  // loops end on different frames
      switch (i % 4) {
        case 0:
          t.Move(x, x.position() + Vec3{0, 2, 0}, d).SetEase(Ease::OutBounce).SetLoops(-1);
          break;
        case 1:
          t.LocalRotate(x, Euler({0, 180, 0}), d).SetLoops(-1);
          break;
        case 2:
          t.ScaleTo(x, {1.5f, 1.5f, 1.5f}, d).SetEase(Ease::InOutSine).SetLoops(-1);
          break;
        default: {
          float* level = &levels[k];
          t.To(
               x.gameObject().handle(), [level] { return *level; },
               [level](float v) { *level = v; }, 1, d)
              .SetEase(Ease::Linear)
              .SetLoops(-1);
        }
      }
    }
    // A few frames first, so every tween has read its start and the lists are at their size.
    for (int i = 0; i < 3; ++i) scene->Frame(kFrameTime);
  }

  Registry registry;
  std::unique_ptr<Scene> scene;
  std::vector<float> levels;
};

void Frame(benchmark::State& state) {
  TweenScene s(state.range(0));
  long before = allocations::made.load();
  for (auto _ : state) s.scene->Frame(kFrameTime);
  long made = allocations::made.load() - before;
  state.counters["tweens"] = static_cast<double>(s.scene->tweens().activeCount());
  state.counters["allocs/frame"] =
      static_cast<double>(made) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(s.levels.data());
}

BENCHMARK(Frame)->Arg(0)->Arg(kBaseline)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Keeps each run's CPU time per frame (the median when repeated) and its allocations, and
// puts the sizes side by side after the console report. CPU time, as other work on the
// machine stretches the wall clock.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.error_occurred || !(median || r.run_type == Run::RT_Iteration)) continue;
      if (r.run_name.args.empty()) continue;
      Row& row = rows_[std::stol(r.run_name.args)];
      if (median || row.time == 0) {
        row.time = r.GetAdjustedCPUTime();
        auto it = r.counters.find("allocs/frame");
        if (it != r.counters.end()) row.allocs = it->second.value;
      }
    }
  }

  void PrintRatios() const {
    double base = At(kBaseline), empty = At(0);
    std::printf("\n%7s %12s %16s %16s %16s\n", "tweens", "frame us", "frame/frame@2000", "ns/tween",
                "allocs/frame");
    for (const auto& [tweens, row] : rows_) {
      double perTween =
          tweens > 0 ? (row.time - empty) * 1000.0 / static_cast<double>(tweens) : NAN;
      std::printf("%7ld %12.2f %16.2f %16.1f %16.2f\n", tweens, row.time, row.time / base, perTween,
                  row.allocs);
    }
  }

 private:
  struct Row {
    double time = 0, allocs = 0;
  };
  double At(long tweens) const {
    auto it = rows_.find(tweens);
    return it == rows_.end() ? NAN : it->second.time;
  }
  std::map<long, Row> rows_;
};

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  sc::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
