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
//   HandLoop      the floor: the same 20000 moves in plain arrays by an inline loop in float
//                 (loop by subtraction, the out-quad ease written out, the blend), written to an
//                 array of positions
//   HandLoopInParents  the same loop that also turns each world position into its parent's
//                 space, as a world write to a child must (the same 100 parents; each parent's
//                 world-to-local matrix worked out once a frame, the conversion written out)
//   LoopedMoves/1, /2  20000 root world moves looping yoyo, and incremental, against HandYoyo
//                 and HandIncremental, the same loops in arrays
//   Sequences     2000 looping sequences (a move joined by a swell, then the move back) against
//                 HandSequences, one clock each in arrays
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
  std::vector<uint8_t> back;  // a yoyo on its way back
};

// The plainest step: loop by subtraction, the out-quad ease written out, the blend, all in float.
inline float OutQuad(float t) {
  return t * (2 - t);
}
inline float HandProgress(HandMoves& m, size_t i, float dt) {
  float e = m.elapsed[i] + dt, d = m.duration[i];
  if (e >= d) e -= d * std::floor(e / d);
  m.elapsed[i] = e;
  return e / d;
}
inline Vec3 HandStep(HandMoves& m, size_t i, float dt) {
  float e = OutQuad(HandProgress(m, i, dt));
  return m.from[i] + (m.to[i] - m.from[i]) * e;
}

HandMoves MakeHandMoves() {
  HandMoves m;
  for (int i = 0; i < kMoves; ++i) {
    m.elapsed.push_back(0);
    m.duration.push_back(MoveDuration(i));
    m.from.push_back(MoveStart(i));
    m.to.push_back(MoveStart(i) + Vec3{0, 2, 0});
    m.position.push_back(MoveStart(i));
    m.back.push_back(0);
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

// A parent's world-to-local conversion as a game would keep it: a 3x3 matrix (the rotation
// turned back, divided by the scale) and the parent's place, worked out once a frame.
struct HandParent {
  float m[3][3];
  Vec3 at;
};
HandParent ParentMatrix(const Transform& p) {
  HandParent h{};
  Quat back = Inverse(p.rotation());
  Vec3 scale = p.lossyScale();
  const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  for (int col = 0; col < 3; ++col) {
    Vec3 c = back * axes[col];
    h.m[0][col] = c.x / scale.x;
    h.m[1][col] = c.y / scale.y;
    h.m[2][col] = c.z / scale.z;
  }
  h.at = p.position();
  return h;
}

void HandLoopInParents(benchmark::State& state) {
  MoveScene s(true);
  std::vector<const Transform*> parents;
  for (GameObject* root : s.scene->roots()) parents.push_back(&root->transform());
  std::vector<HandParent> matrices(parents.size());
  HandMoves m = MakeHandMoves();
  auto dt = static_cast<float>(kFrameTime);
  for (auto _ : state) {
    for (size_t p = 0; p < parents.size(); ++p) matrices[p] = ParentMatrix(*parents[p]);
    for (size_t i = 0; i < m.elapsed.size(); ++i) {
      const HandParent& h = matrices[i % kParents];
      Vec3 w = HandStep(m, i, dt) - h.at;
      m.position[i] = {h.m[0][0] * w.x + h.m[0][1] * w.y + h.m[0][2] * w.z,
                       h.m[1][0] * w.x + h.m[1][1] * w.y + h.m[1][2] * w.z,
                       h.m[2][0] * w.x + h.m[2][1] * w.y + h.m[2][2] * w.z};
    }
    benchmark::DoNotOptimize(m.position.data());
  }
}

// ---- Loops that turn round or go on, and sequences, against their hand loops

struct LoopScene {
  explicit LoopScene(LoopType type) {
    RegisterGameTypes(registry);
    scene = std::make_unique<Scene>(registry);
    scene->tweens().SetCapacity(kMoves, 100);
    std::vector<Transform*> targets;
    for (int i = 0; i < kMoves; ++i) {
      GameObject& o = scene->CreateObject("Pickup");
      o.transform().SetPosition(MoveStart(i));
      targets.push_back(&o.transform());
    }
    scene->Begin();
    for (int i = 0; i < kMoves; ++i) {
      Transform& t = *targets[static_cast<size_t>(i)];
      scene->tweens().Move(t, MoveStart(i) + Vec3{0, 2, 0}, MoveDuration(i)).SetLoops(-1, type);
    }
    for (int i = 0; i < 3; ++i) scene->tweens().Update(kFrameTime);
  }
  Registry registry;
  std::unique_ptr<Scene> scene;
};

void LoopedMoves(benchmark::State& state) {
  LoopScene s(static_cast<LoopType>(state.range(0)));
  Tweens& tweens = s.scene->tweens();
  for (auto _ : state) tweens.Update(kFrameTime);
  state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}

void HandYoyo(benchmark::State& state) {
  HandMoves m = MakeHandMoves();
  auto dt = static_cast<float>(kFrameTime);
  for (auto _ : state) {
    for (size_t i = 0; i < m.elapsed.size(); ++i) {
      float e = m.elapsed[i] + dt, d = m.duration[i];
      if (e >= d) {
        float k = std::floor(e / d);
        e -= d * k;
        if (std::fmod(k, 2.0f) != 0) m.back[i] ^= 1;
      }
      m.elapsed[i] = e;
      float t = e / d;
      if (m.back[i]) t = 1 - t;
      m.position[i] = m.from[i] + (m.to[i] - m.from[i]) * OutQuad(t);
    }
    benchmark::DoNotOptimize(m.position.data());
  }
}

void HandIncremental(benchmark::State& state) {
  HandMoves m = MakeHandMoves();
  auto dt = static_cast<float>(kFrameTime);
  for (auto _ : state) {
    for (size_t i = 0; i < m.elapsed.size(); ++i) {
      float e = m.elapsed[i] + dt, d = m.duration[i];
      if (e >= d) {
        float k = std::floor(e / d);
        e -= d * k;
        Vec3 stretch = (m.to[i] - m.from[i]) * k;
        m.from[i] = m.from[i] + stretch;
        m.to[i] = m.to[i] + stretch;
      }
      m.elapsed[i] = e;
      m.position[i] = m.from[i] + (m.to[i] - m.from[i]) * OutQuad(e / d);
    }
    benchmark::DoNotOptimize(m.position.data());
  }
}

// 2000 looping sequences, one object each: a move along x joined by a swell, then the move back.
constexpr int kSequences = 2000;

struct SequenceScene {
  SequenceScene() {
    RegisterGameTypes(registry);
    scene = std::make_unique<Scene>(registry);
    scene->tweens().SetCapacity(kSequences * 4, kSequences);
    std::vector<Transform*> targets;
    for (int i = 0; i < kSequences; ++i) {
      GameObject& o = scene->CreateObject("Sign");
      o.transform().SetLocalPosition(MoveStart(i));
      targets.push_back(&o.transform());
    }
    scene->Begin();
    Tweens& t = scene->tweens();
    for (int i = 0; i < kSequences; ++i) {
      Transform& x = *targets[static_cast<size_t>(i)];
      float d = MoveDuration(i), start = MoveStart(i).x;
      t.Sequence()
          .Append(t.LocalMoveAxis(x, 0, start + 2, d))
          .Join(t.ScaleTo(x, {1.5f, 1.5f, 1.5f}, d))
          .Append(t.LocalMoveAxis(x, 0, start, d))
          .SetLoops(-1);
    }
    for (int i = 0; i < 3; ++i) t.Update(kFrameTime);
  }
  Registry registry;
  std::unique_ptr<Scene> scene;
};

void Sequences(benchmark::State& state) {
  SequenceScene s;
  Tweens& tweens = s.scene->tweens();
  for (auto _ : state) tweens.Update(kFrameTime);
  state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}

// The same sequences in arrays: one clock each, the three steps worked out from it.
void HandSequences(benchmark::State& state) {
  std::vector<float> clock(kSequences, 0), duration, startX;
  std::vector<Vec3> position, scale(kSequences, {1, 1, 1});
  for (int i = 0; i < kSequences; ++i) {
    duration.push_back(MoveDuration(i));
    startX.push_back(MoveStart(i).x);
    position.push_back(MoveStart(i));
  }
  auto dt = static_cast<float>(kFrameTime);
  for (auto _ : state) {
    for (size_t i = 0; i < clock.size(); ++i) {
      float d = duration[i], length = 2 * d, c = clock[i] + dt;
      if (c >= length) c -= length * std::floor(c / length);
      clock[i] = c;
      float first = OutQuad(std::min(c / d, 1.0f));
      float x = startX[i] + 2 * first;
      if (c >= d) x = startX[i] + 2 - 2 * OutQuad(std::min((c - d) / d, 1.0f));
      position[i].x = x;
      float grow = 1 + 0.5f * first;
      scale[i] = {grow, grow, grow};
    }
    benchmark::DoNotOptimize(position.data());
    benchmark::DoNotOptimize(scale.data());
  }
}

BENCHMARK(WorldMoves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(HandLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(HandLoopInParents)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoopedMoves)
    ->Arg(static_cast<int>(LoopType::Yoyo))
    ->Arg(static_cast<int>(LoopType::Incremental))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(HandYoyo)->Unit(benchmark::kMicrosecond);
BENCHMARK(HandIncremental)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sequences)->Unit(benchmark::kMicrosecond);
BENCHMARK(HandSequences)->Unit(benchmark::kMicrosecond);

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
  double yoyo = r.Cpu("LoopedMoves/" + std::to_string(static_cast<int>(LoopType::Yoyo)));
  double incremental =
      r.Cpu("LoopedMoves/" + std::to_string(static_cast<int>(LoopType::Incremental)));
  double handYoyo = r.Cpu("HandYoyo"), handIncremental = r.Cpu("HandIncremental");
  double sequences = r.Cpu("Sequences"), handSequences = r.Cpu("HandSequences");
  bench::TableLine("20000 yoyo world-move tweens, objects at the root",
                   bench::Format("%.1f us", yoyo), bench::Format("hand loop %.1f us", handYoyo),
                   yoyo / handYoyo, 2.0);
  bench::TableLine("20000 incremental world-move tweens, objects at the root",
                   bench::Format("%.1f us", incremental),
                   bench::Format("hand loop %.1f us", handIncremental),
                   incremental / handIncremental, 2.0);
  bench::TableLine(
      "2000 looping sequences of 3 steps (6000 tweens)", bench::Format("%.1f us", sequences),
      bench::Format("hand loop %.1f us", handSequences), sequences / handSequences, 2.0);
  double allocs = r.Counter("Frame/20000", "allocs/frame");
  bench::TableLine("heap allocations per frame, 20000 tweens", bench::Format("%.2f", allocs), "0",
                   allocs, 0.0);
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintRatios);
}
