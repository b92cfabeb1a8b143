// Two shapes that once cost the square of their size from a small file, at three sizes 4x
// apart, each beside a floor in this binary that does the same work by a hand loop over plain
// arrays:
//
//   ClipEvents/N   one controller whose 10 s looping state holds N clip events listed latest
//                  first (support/runaway_shapes.h), played one loop: 600 frames of 1/60 s,
//                  each event firing once
//   ClipFloor/N    the same times in a plain array, sorted once; each frame halves the array
//                  for its first due event, and each event it passed finds its receiver by
//                  name among the object's operations (plain arrays of names) and calls it
//   PathWalkers/N  N / 15 looping walkers at their speeds on one path of N points, 60 frames
//   PathFloor/N    the same walkers as plain distances on a plain table of the path's world
//                  points and distances: each frame each moves on, wraps, halves the table and
//                  writes its place to an array
//
// The scenes load untimed, once; an iteration plays on from where the last stopped. After the
// runs a table gives each figure against its floor at each size (shown, not held), and each
// 4x step of a figure against its floor's own step: goal at most 1.5x, so cost grows as the
// floor's, linearly with the work, never with the square of the file. Growth is read from the
// quickest of the repetitions when repeated: other work on a shared machine only ever adds time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_table.h"
#include "game_types.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "support/runaway_shapes.h"

namespace sc {
namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kClipFrames = 600;
constexpr int kWalkFrames = 60;
constexpr int kWalkersPer = 15;  // points per walker
constexpr long kClipSizes[] = {1000, 4000, 16000};
constexpr long kPathSizes[] = {750, 3000, 12000};
constexpr double kGoal = 1.5;

std::unique_ptr<Scene> Loaded(const Json& doc) {
  auto scene = std::make_unique<Scene>(GameRegistry());
  std::vector<FileProblem> problems;
  if (!LoadSceneContent(*scene, doc, "bench", problems)) return nullptr;
  return scene;
}

void Play(benchmark::State& state, const Json& doc, int frames) {
  std::unique_ptr<Scene> scene = Loaded(doc);
  if (!scene) return state.SkipWithError("the scene did not load");
  for (auto _ : state) {
    for (int f = 0; f < frames; ++f) scene->Frame(kDt);
  }
  if (scene->faultCount() != 0) state.SkipWithError("the scene faulted");
}

void ClipEvents(benchmark::State& state) {
  Play(state, test::ClipEventsScene(static_cast<int>(state.range(0))), kClipFrames);
}

void PathWalkers(benchmark::State& state) {
  auto n = static_cast<int>(state.range(0));
  Play(state, test::PathWalkersScene(n / kWalkersPer, n), kWalkFrames);
}

// The floor's receivers: the object's two components and their operations, by name.
struct FloorOperation {
  const char* name;
  void (*call)(long&);
};
void Count(long& fired) {
  ++fired;
}
void Other(long&) {}
const FloorOperation kEmitterOps[] = {{"Play", Other}, {"Stop", Count}};
const FloorOperation kControllerOps[] = {{"Play", Other}, {"SetBool", Other}};

void Fire(const std::string& call, long& fired) {
  for (const auto* ops : {kEmitterOps, kControllerOps}) {
    for (int i = 0; i < 2; ++i) {
      if (call == ops[i].name) return ops[i].call(fired);
    }
  }
}

void ClipFloor(benchmark::State& state) {
  auto n = static_cast<int>(state.range(0));
  std::vector<double> times;
  for (int i = 0; i < n; ++i) times.push_back(test::ClipEventTime(i, n));
  std::stable_sort(times.begin(), times.end());
  const std::vector<std::string> calls(static_cast<size_t>(n), "Stop");
  double head = 0;
  long fired = 0;
  for (auto _ : state) {
    for (int f = 0; f < kClipFrames; ++f) {
      double lo = head, hi = head + kDt;
      for (double pass : {0.0, test::kClipLength}) {
        auto k = std::partition_point(times.begin(), times.end(),
                                      [&](double t) { return !(pass + t > lo); });
        for (; k != times.end() && pass + *k <= hi; ++k) Fire(calls[k - times.begin()], fired);
      }
      head = std::fmod(hi, test::kClipLength);
    }
    benchmark::DoNotOptimize(fired);
  }
  if (fired != static_cast<long>(state.iterations()) * n) state.SkipWithError("events lost");
}

void PathFloor(benchmark::State& state) {
  auto n = static_cast<int>(state.range(0));
  std::vector<Vec3> stops;
  std::vector<float> at;
  for (int k = 0; k < n; ++k) {
    Json p = test::PathPoint(k);
    Vec3 v{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    at.push_back(stops.empty() ? 0 : at.back() + Distance(stops.back(), v));
    stops.push_back(v);
  }
  int walkers = n / kWalkersPer;
  std::vector<float> speed, distance(static_cast<size_t>(walkers), 0);
  std::vector<Vec3> place(static_cast<size_t>(walkers));
  for (int i = 0; i < walkers; ++i) speed.push_back(static_cast<float>(1 + i % 7));
  float length = at.back();
  for (auto _ : state) {
    for (int f = 0; f < kWalkFrames; ++f) {
      for (size_t i = 0; i < distance.size(); ++i) {
        float d = std::fmod(distance[i] + speed[i] * static_cast<float>(kDt), length);
        distance[i] = d;
        size_t k = static_cast<size_t>(std::lower_bound(at.begin() + 1, at.end(), d) - at.begin());
        k = std::min(k, stops.size() - 1);
        float s = Distance(stops[k - 1], stops[k]);
        place[i] =
            s > 0 ? Lerp(stops[k - 1], stops[k], std::min(1.0f, (d - at[k - 1]) / s)) : stops[k];
      }
    }
    benchmark::DoNotOptimize(place.data());
  }
}

void Sizes(benchmark::internal::Benchmark* b, const long (&sizes)[3]) {
  for (long n : sizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", bench::Quickest);
}
void ClipSizes(benchmark::internal::Benchmark* b) {
  Sizes(b, kClipSizes);
}
void PathSizes(benchmark::internal::Benchmark* b) {
  Sizes(b, kPathSizes);
}

BENCHMARK(ClipEvents)->Apply(ClipSizes);
BENCHMARK(ClipFloor)->Apply(ClipSizes);
BENCHMARK(PathWalkers)->Apply(PathSizes);
BENCHMARK(PathFloor)->Apply(PathSizes);

void PrintTable(const bench::MedianReporter& r) {
  bool held = true, missing = false;
  auto shape = [&](const char* name, const char* floorName, const long(&sizes)[3],
                   const char* what) {
    std::printf("\n%-12s %8s %12s %12s %12s %12s\n", name, "n", "ms", "floor ms", "x previous",
                "floor x prev");
    double previous = NAN, previousFloor = NAN;
    for (long n : sizes) {
      std::string at = "/" + std::to_string(n);
      double t = r.QuickestCpu(name + at), floor = r.QuickestCpu(floorName + at);
      double growth = t / previous, floorGrowth = floor / previousFloor;
      if (!std::isfinite(t) || !std::isfinite(floor)) missing = true;
      std::printf("%-12s %8ld %12.3f %12.3f %12s %12s\n", name, n, t, floor,
                  std::isfinite(growth) ? bench::Format("%.2fx", growth).c_str() : "",
                  std::isfinite(floorGrowth) ? bench::Format("%.2fx", floorGrowth).c_str() : "");
      std::string figure = std::string(name) + ", " + std::to_string(n) + " " + what;
      bench::TableLine(figure + ", against its floor", bench::Format("%.3f ms", t),
                       bench::Format("%.3f ms", floor), t / floor, NAN);
      if (std::isfinite(previous)) {
        double ratio = growth / floorGrowth;
        if (!(ratio <= kGoal)) held = false;
        bench::TableLine(
            figure + ", its step from " + std::to_string(n / 4) + " against its floor's step",
            bench::Format("%.2fx", growth), bench::Format("%.2fx", floorGrowth), ratio, kGoal);
      }
      previous = t;
      previousFloor = floor;
    }
  };
  shape("ClipEvents", "ClipFloor", kClipSizes, "clip events, 600 frames");
  shape("PathWalkers", "PathFloor", kPathSizes, "path points and n/15 walkers, 60 frames");
  std::printf("\ngrowth per 4x step %s %.1fx the floor's%s\n", held ? "within" : "OVER", kGoal,
              missing ? " (some sizes did not run)" : "");
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintTable);
}
