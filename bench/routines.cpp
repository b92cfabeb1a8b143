// Routines among many: what it costs when one ends while the rest wait, and when the owners of
// many go in one frame.
//
//   OneEndsPerFrame/N  N routines asleep for good; each frame one more starts and the one before
//                      it ends. Only one routine moves, so the frame should cost the same at
//                      every N.
//   OwnersDestroyed/N  N objects, each with a sleeping routine, destroyed in one frame: each 4x
//                      should cost about 4x.
//   HandFrames/N       the floor of the destroy: N coroutines of the same shape made and freed
//                      by hand, with no scene around them.
//
// After the runs, a table gives the largest size against the smallest (one ending per frame),
// each destroy size against the one 4x smaller, and the destroy against its floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <coroutine>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_table.h"
#include "platform/calls/routine.h"
#include "platform/core/scene.h"
#include "platform/files/engine_types.h"
#include "platform/files/registry.h"

namespace sc {
namespace {

constexpr double kDt = 1.0 / 60;
constexpr long kSizes[] = {2500, 10000, 40000};

class Sleeper : public Component {
 public:
  void Start() override { StartCoroutine(Sleep()); }

 private:
  static Routine Sleep() { co_await Wait(1e6); }
};

// Each frame starts a routine that ends in the next frame.
class Blinker : public Component {
 public:
  void Update() override { StartCoroutine(OneFrame()); }

 private:
  static Routine OneFrame() { co_await NextFrame(); }
};

const Registry& BenchRegistry() {
  static const Registry registry = [] {
    Registry r;
    RegisterEngineTypes(r);
    r.Component<Sleeper>("Sleeper");
    r.Component<Blinker>("Blinker");
    return r;
  }();
  return registry;
}

// A begun scene of n sleeping routines, each on its own object, past its first frame.
std::unique_ptr<Scene> SleepingScene(long n, std::vector<GameObject*>* objects) {
  auto scene = std::make_unique<Scene>(BenchRegistry());
  for (long i = 0; i < n; ++i) {
    GameObject& o = scene->CreateObject("Sleeper");
    scene->AddComponent<Sleeper>(o);
    if (objects) objects->push_back(&o);
  }
  scene->Begin();
  scene->Frame(kDt);
  return scene;
}

void OneEndsPerFrame(benchmark::State& state) {
  auto scene = SleepingScene(state.range(0), nullptr);
  scene->AddComponent<Blinker>(scene->CreateObject("Blinker"));
  scene->Frame(kDt);
  for (auto _ : state) scene->Frame(kDt);
  if (scene->faultCount() != 0) state.SkipWithError("the scene faulted");
}

void OwnersDestroyed(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<GameObject*> objects;
    auto scene = SleepingScene(state.range(0), &objects);
    state.ResumeTiming();
    for (GameObject* o : objects) scene->Destroy(*o);
    scene->Frame(kDt);
    state.PauseTiming();
    if (scene->routines().size() != 0) state.SkipWithError("routines outlived their owners");
    scene.reset();
    state.ResumeTiming();
  }
}

// A coroutine of the routines' shape, with nothing to schedule it.
struct HandRoutine {
  struct promise_type {
    HandRoutine get_return_object() {
      return {std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

HandRoutine HandSleep() {
  co_await std::suspend_always{};
}

void HandFrames(benchmark::State& state) {
  std::vector<std::coroutine_handle<>> frames;
  for (auto _ : state) {
    state.PauseTiming();
    for (long i = 0; i < state.range(0); ++i) {
      frames.push_back(HandSleep().handle);
      frames.back().resume();
    }
    state.ResumeTiming();
    for (auto h : frames) h.destroy();
    frames.clear();
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (long n : kSizes) b->Arg(n);
}

BENCHMARK(OneEndsPerFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(OwnersDestroyed)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->ComputeStatistics("min", bench::Quickest);
BENCHMARK(HandFrames)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->ComputeStatistics("min", bench::Quickest);

void PrintTable(const bench::MedianReporter& r) {
  auto at = [](const char* name, long n) { return std::string(name) + "/" + std::to_string(n); };
  long first = kSizes[0], last = kSizes[std::size(kSizes) - 1];
  double small = r.Cpu(at("OneEndsPerFrame", first)), large = r.Cpu(at("OneEndsPerFrame", last));
  bench::TableLine("one routine ending per frame among " + std::to_string(last) + " asleep",
                   bench::Format("%.2f us", large),
                   std::to_string(first) + " asleep: " + bench::Format("%.2f us", small),
                   large / small, 2);
  for (size_t i = 1; i < std::size(kSizes); ++i) {
    long n = kSizes[i], previous = kSizes[i - 1];
    // Read from the quickest repetition, as the other ends are: a neighbour only adds time.
    double t = r.QuickestCpu(at("OwnersDestroyed", n));
    double before = r.QuickestCpu(at("OwnersDestroyed", previous));
    bench::TableLine("routine owners destroyed in one frame, " + std::to_string(n) + " against " +
                         std::to_string(previous),
                     bench::Format("%.2f ms", t), bench::Format("%.2f ms", before), t / before,
                     4.5);
  }
  double t = r.QuickestCpu(at("OwnersDestroyed", last));
  double floor = r.QuickestCpu(at("HandFrames", last));
  bench::TableLine("routine owners destroyed in one frame, " + std::to_string(last),
                   bench::Format("%.2f ms", t),
                   "coroutines freed by hand " + bench::Format("%.2f ms", floor), t / floor, NAN);
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintTable);
}
