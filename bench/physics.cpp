// One fixed step of a field: a grid of crop triggers with a few moving triggers (the character's
// and the tool's volumes) sweeping through it, at 2000, 8000 and 32000 crops.
//
//   PhysicsStep   the physics world's step alone: follow transforms, overlaps, reports
//   FieldFrame    a whole scene frame holding one fixed step (the movers move in FixedUpdate)
//   HandLoop      the baseline: the same field in plain arrays, every mover against every crop
//                 with an exact sphere-box test, then the enter/stay/exit merge
//
// After the runs the table gives each against the hand loop at the same size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_types.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sc {
namespace {

constexpr int kMovers = 8;
constexpr float kCropSpacing = 1.0f;
constexpr Vec3 kCropSize{0.8f, 1.5f, 0.8f};
constexpr float kMoverRadius = 0.6f;
constexpr float kMoverSpeed = 0.1f;  // per step: 5 units a second at 50 steps a second

int SideOf(int crops) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(crops)))); }

// Where mover m stands after `step` steps: along its own row, wrapping at the field's end.
Vec3 MoverAt(int m, int step, int side) {
  float row = static_cast<float>((m * side) / kMovers) * kCropSpacing;
  float length = static_cast<float>(side) * kCropSpacing;
  float x = std::fmod(static_cast<float>(m) * 1.37f + static_cast<float>(step) * kMoverSpeed, length);
  return {x, 0.5f, row};
}

// Counts what a mover hears, as the character's harvest system would look at each report.
class ReportCounter : public Component {
 public:
  long reports = 0;
  void OnTriggerEnter(Collider&) override { ++reports; }
  void OnTriggerStay(Collider&) override { ++reports; }
  void OnTriggerExit(Collider&) override { ++reports; }
};

// Walks its mover along the row in each fixed step.
class FieldMover : public Component {
 public:
  int index = 0, side = 1, step = 0;
  void FixedUpdate() override { transform().SetPosition(MoverAt(index, ++step, side)); }
};

struct Field {
  explicit Field(int crops) {
    RegisterGameTypes(registry);
    registry.Component<ReportCounter>("ReportCounter");
    registry.Component<FieldMover>("FieldMover");
    scene = std::make_unique<Scene>(registry);
    side = SideOf(crops);
    GameObject& field = scene->CreateObject("Field");
    for (int i = 0; i < crops; ++i) {
      GameObject& crop = scene->CreateObject("Crop", &field);
      crop.transform().SetLocalPosition(
          {static_cast<float>(i % side) * kCropSpacing, 0, static_cast<float>(i / side) * kCropSpacing});
      auto& box = scene->AddComponent<BoxCollider>(crop);
      box.isTrigger = true;
      box.size = kCropSize;
      box.center = {0, kCropSize.y / 2, 0};
    }
    for (int m = 0; m < kMovers; ++m) {
      GameObject& mover = scene->CreateObject("Mover");
      mover.transform().SetPosition(MoverAt(m, 0, side));
      scene->AddComponent<SphereCollider>(mover).radius = kMoverRadius;
      mover.GetComponent<SphereCollider>()->isTrigger = true;
      scene->AddComponent<ReportCounter>(mover);
      auto& walk = scene->AddComponent<FieldMover>(mover);
      walk.index = m;
      walk.side = side;
      movers.push_back(&mover);
    }
    scene->Begin();
    world = &scene->System<PhysicsWorld>();
    world->PhysicsStep();  // everything placed in Bullet once
  }

  Registry registry;
  std::unique_ptr<Scene> scene;
  PhysicsWorld* world = nullptr;
  std::vector<GameObject*> movers;
  int side = 1;
};

void PhysicsStep(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    ++step;
    for (int m = 0; m < kMovers; ++m) field.movers[m]->transform().SetPosition(MoverAt(m, step, field.side));
    field.world->PhysicsStep();
  }
  state.counters["contacts"] = static_cast<double>(field.world->contactCount());
  state.counters["colliders"] = static_cast<double>(field.world->colliderCount());
}

void FieldFrame(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  double fixed = field.scene->time().fixedDeltaTime;
  for (auto _ : state) field.scene->Frame(fixed);
  long reports = 0;
  for (GameObject* m : field.movers) reports += m->GetComponent<ReportCounter>()->reports;
  state.counters["reports/frame"] = static_cast<double>(reports) / static_cast<double>(state.iterations());
}

// ---- The baseline: plain arrays and a hand loop

struct Box {
  Vec3 center, half;
};

bool SphereTouchesBox(Vec3 c, float r, const Box& b) {
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    float lo = b.center[i] - b.half[i], hi = b.center[i] + b.half[i];
    float v = c[i] < lo ? lo - c[i] : (c[i] > hi ? c[i] - hi : 0);
    d2 += v * v;
  }
  return d2 <= r * r;
}

void HandLoop(benchmark::State& state) {
  int crops = static_cast<int>(state.range(0));
  int side = SideOf(crops);
  std::vector<Box> boxes;
  for (int i = 0; i < crops; ++i) {
    Vec3 base{static_cast<float>(i % side) * kCropSpacing, 0, static_cast<float>(i / side) * kCropSpacing};
    boxes.push_back({base + Vec3{0, kCropSize.y / 2, 0}, kCropSize * 0.5f});
  }
  std::vector<std::pair<int, int>> last, now;
  long enters = 0, stays = 0, exits = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    now.clear();
    for (int m = 0; m < kMovers; ++m) {
      Vec3 p = MoverAt(m, step, side);
      for (int i = 0; i < crops; ++i) {
        if (SphereTouchesBox(p, kMoverRadius, boxes[static_cast<size_t>(i)])) now.emplace_back(m, i);
      }
    }
    std::sort(now.begin(), now.end());
    // The same merge walk the world makes.
    size_t i = 0, j = 0;
    while (i < last.size() || j < now.size()) {
      if (j == now.size() || (i < last.size() && last[i] < now[j])) {
        ++exits, ++i;
      } else if (i == last.size() || now[j] < last[i]) {
        ++enters, ++j;
      } else {
        ++stays, ++i, ++j;
      }
    }
    std::swap(last, now);
    benchmark::DoNotOptimize(last.data());
  }
  benchmark::DoNotOptimize(enters + stays + exits);
  state.counters["contacts"] = static_cast<double>(last.size());
}

BENCHMARK(PhysicsStep)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FieldFrame)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);
BENCHMARK(HandLoop)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration, to put them side by side after the console report.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      std::string name = r.benchmark_name();
      size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      times[std::stol(name.substr(slash + 1))][name.substr(0, slash)] = r.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    std::printf("\n%8s %16s %16s %16s %12s %12s\n", "crops", "PhysicsStep us", "FieldFrame us",
                "HandLoop us", "step/loop", "frame/loop");
    for (const auto& [crops, t] : times) {
      auto at = [&](const char* n) {
        auto it = t.find(n);
        return it == t.end() ? NAN : it->second;
      };
      double step = at("PhysicsStep"), frame = at("FieldFrame"), loop = at("HandLoop");
      std::printf("%8ld %16.1f %16.1f %16.1f %12.2f %12.2f\n", crops, step, frame, loop, step / loop,
                  frame / loop);
    }
  }

 private:
  std::map<long, std::map<std::string, double>> times;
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
