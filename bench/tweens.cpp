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
//
// The tween update alone, against its floor:
//   WorldMoves/0  20000 looping world moves, one object each, the objects at the root
//   WorldMoves/1  the same with the objects under 100 turned and scaled parents
//   HandLoop      the floor: the same 20000 moves in plain arrays by a hand loop, with the same
//                 loop rule, easing and blend, written to an array of positions
//   HandLoopInParents  the same hand loop that also turns each world position into its parent's
//                 space, as a world write to a child must (the same 100 parents, their own
//                 InverseTransformPoint), written to an array of local positions
// Goal: each engine figure at most twice the floor. The parents' own share is shown beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "bench_table.h"
#include "game_types.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/easing.h"
#include "platform/motion/tween.h"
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

// ---- The update alone: world moves against a hand loop

constexpr int kMoves = 20000;
constexpr int kParents = 100;

float MoveDuration(int i) {
  return 0.5f + static_cast<float>(i % 7) * 0.25f;
}
Vec3 MoveStart(int i) {
  return {static_cast<float>(i % 100), 0, static_cast<float>(i / 100)};
}

struct MoveScene {
  explicit MoveScene(bool underParents) {
    RegisterGameTypes(registry);
    scene = std::make_unique<Scene>(registry);
    scene->tweens().SetCapacity(kMoves, 100);
    std::vector<GameObject*> parents;
    for (int p = 0; underParents && p < kParents; ++p) {
      GameObject& parent = scene->CreateObject("Row");
      parent.transform().SetLocalPosition({0, 1, static_cast<float>(p)});
      parent.transform().SetLocalEulerAngles({0, static_cast<float>(p) * 3.6f, 0});
      parent.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
      parents.push_back(&parent);
    }
    std::vector<Transform*> targets;
    for (int i = 0; i < kMoves; ++i) {
      GameObject* parent = parents.empty() ? nullptr : parents[static_cast<size_t>(i % kParents)];
      GameObject& o = scene->CreateObject("Pickup", parent);
      o.transform().SetPosition(MoveStart(i));
      targets.push_back(&o.transform());
    }
    scene->Begin();
    for (int i = 0; i < kMoves; ++i) {
      Transform& t = *targets[static_cast<size_t>(i)];
      scene->tweens().Move(t, MoveStart(i) + Vec3{0, 2, 0}, MoveDuration(i)).SetLoops(-1);
    }
    for (int i = 0; i < 3; ++i) scene->tweens().Update(kFrameTime);
  }
  Registry registry;
  std::unique_ptr<Scene> scene;
};

void WorldMoves(benchmark::State& state) {
  MoveScene s(state.range(0) != 0);
  Tweens& tweens = s.scene->tweens();
  for (auto _ : state) tweens.Update(kFrameTime);
  state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}

// What a game without an engine would write: the moves' numbers side by side in arrays.
struct HandMoves {
  std::vector<float> elapsed, duration;
  std::vector<Vec3> from, to, position;
};

// The hand loop's step: the engine's loop rule, progress in double, forgiving a hair short of
// the end; then the default easing and the blend.
inline Vec3 HandStep(HandMoves& m, size_t i, float dt) {
  m.elapsed[i] += dt;
  double progress = static_cast<double>(m.elapsed[i]) / m.duration[i];
  if (progress + 1e-5 >= 1) {
    double covered = std::floor(progress + 1e-5);
    double local = static_cast<double>(m.elapsed[i]) - covered * m.duration[i];
    m.elapsed[i] = static_cast<float>(local);
    progress = local / m.duration[i];
  }
  float e = Evaluate(kDefaultEase, std::clamp(static_cast<float>(progress), 0.0f, 1.0f));
  return Lerp(m.from[i], m.to[i], e);
}

HandMoves MakeHandMoves() {
  HandMoves m;
  for (int i = 0; i < kMoves; ++i) {
    m.elapsed.push_back(0);
    m.duration.push_back(MoveDuration(i));
    m.from.push_back(MoveStart(i));
    m.to.push_back(MoveStart(i) + Vec3{0, 2, 0});
    m.position.push_back(MoveStart(i));
  }
  return m;
}

void HandLoop(benchmark::State& state) {
  HandMoves m = MakeHandMoves();
  auto dt = static_cast<float>(kFrameTime);
  for (auto _ : state) {
    for (size_t i = 0; i < m.elapsed.size(); ++i) m.position[i] = HandStep(m, i, dt);
    benchmark::DoNotOptimize(m.position.data());
  }
}

void HandLoopInParents(benchmark::State& state) {
  MoveScene s(true);
  std::vector<const Transform*> parents;
  for (GameObject* root : s.scene->roots()) parents.push_back(&root->transform());
  HandMoves m = MakeHandMoves();
  auto dt = static_cast<float>(kFrameTime);
  for (auto _ : state) {
    for (size_t i = 0; i < m.elapsed.size(); ++i) {
      m.position[i] = parents[i % kParents]->InverseTransformPoint(HandStep(m, i, dt));
    }
    benchmark::DoNotOptimize(m.position.data());
  }
}

BENCHMARK(WorldMoves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(HandLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(HandLoopInParents)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::MedianReporter& r) {
  double empty = r.Cpu("Frame/0");
  std::printf("\n%7s %12s %16s %16s %16s\n", "tweens", "frame us", "frame/frame@2000", "ns/tween",
              "allocs/frame");
  for (long tweens : {0L, kBaseline, 20000L}) {
    std::string name = "Frame/" + std::to_string(tweens);
    double time = r.Cpu(name);
    double perTween = tweens > 0 ? (time - empty) * 1000.0 / static_cast<double>(tweens) : NAN;
    std::printf("%7ld %12.2f %16.2f %16.1f %16.2f\n", tweens, time,
                time / r.Cpu("Frame/" + std::to_string(kBaseline)), perTween,
                r.Counter(name, "allocs/frame"));
  }
  double floor = r.Cpu("HandLoop"), inParents = r.Cpu("HandLoopInParents");
  double roots = r.Cpu("WorldMoves/0"), children = r.Cpu("WorldMoves/1");
  std::printf("\n%-38s %10s %10s %8s\n", "20000 world moves, one update", "us", "ns/tween",
              "/floor");
  for (auto [name, t] : {std::pair<const char*, double>{"hand loop (floor)", floor},
                         {"hand loop into the parents' space", inParents},
                         {"engine, objects at the root", roots},
                         {"engine, objects under parents", children}}) {
    std::printf("%-38s %10.1f %10.2f %8.2f\n", name, t, t * 1000 / kMoves, t / floor);
  }
  std::printf("engine under parents against the hand loop into their space: %.2f\n\n",
              children / inParents);
  std::string floorText = bench::Format("hand loop %.1f us", floor);
  bench::TableLine("20000 world-move tweens, objects at the root", bench::Format("%.1f us", roots),
                   floorText, roots / floor, 2.0);
  bench::TableLine("20000 world-move tweens, objects under parents",
                   bench::Format("%.1f us", children), floorText, children / floor, 2.0);
  bench::TableLine("20000 world-move tweens under parents, against a hand loop into their space",
                   bench::Format("%.1f us", children),
                   bench::Format("hand loop into parents %.1f us", inParents), children / inParents,
                   NAN);
  double allocs = r.Counter("Frame/20000", "allocs/frame");
  bench::TableLine("heap allocations per frame, 20000 tweens", bench::Format("%.2f", allocs), "0",
                   allocs, 0.0);
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintRatios);
}
