// A frame among many components switched off, as a pool's put-away copies are: only the live
// ones move, so the frame should cost the same whether there are none or many.
//
//   SwitchedOff/N  one live component with an Update among N switched-off ones; N = 0 is the
//                  floor, the same frame with nothing switched off.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_table.h"
#include "platform/core/scene.h"
#include "platform/files/engine_types.h"
#include "platform/files/registry.h"

namespace sc {
namespace {

constexpr double kDt = 1.0 / 60;
constexpr long kLargest = 160000;

class Ticker : public Component {
 public:
  void Update() override { ++ticks; }
  long ticks = 0;
};

const Registry& BenchRegistry() {
  static const Registry registry = [] {
    Registry r;
    RegisterEngineTypes(r);
    r.Component<Ticker>("Ticker");
    return r;
  }();
  return registry;
}

void SwitchedOff(benchmark::State& state) {
  auto scene = std::make_unique<Scene>(BenchRegistry());
  for (long i = 0; i < state.range(0); ++i) scene->AddComponent<Ticker>(scene->CreateObject("Off"));
  Ticker& live = scene->AddComponent<Ticker>(scene->CreateObject("Live"));
  scene->Begin();
  scene->Frame(kDt);
  for (GameObject* o : scene->roots()) {
    if (o != &live.gameObject()) o->SetActive(false);
  }
  scene->Frame(kDt);
  for (auto _ : state) scene->Frame(kDt);
  if (live.ticks < 2) state.SkipWithError("the live component did not run");
}

BENCHMARK(SwitchedOff)->Arg(0)->Arg(10000)->Arg(kLargest)->Unit(benchmark::kNanosecond);

void PrintTable(const bench::MedianReporter& r) {
  double floor = r.Cpu("SwitchedOff/0"), t = r.Cpu("SwitchedOff/" + std::to_string(kLargest));
  bench::TableLine("a frame among " + std::to_string(kLargest) + " switched-off components",
                   bench::Format("%.0f ns", t),
                   "none switched off " + bench::Format("%.0f ns", floor), t / floor, 2);
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintTable);
}
