// One fixed step of a field: a grid of crop trigger boxes with the character's trigger (on its
// kinematic body) walking over them row by row, as in play. 200 crops is the baseline; 2000 is
// the big field we plan for, and 8000 and 32000 show how the step grows (1x, 4x, 16x of it).
//
//   PhysicsStep   the physics world's step alone: follow transforms, overlaps, reports
//   FieldFrame    a whole scene frame holding one fixed step (the character moves in FixedUpdate)
//   HandLoop      a hand-written floor: the same field in plain arrays, the character against
//                 every crop with an exact sphere-box test, then the enter/stay/exit merge
//
// After the runs the table gives each size against the 200-crop baseline of the same run, and
// the physics step against the hand loop of its size.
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

constexpr long kBaseline = 200;
constexpr float kCropSpacing = 1.0f;
constexpr Vec3 kCropSize{0.8f, 1.5f, 0.8f};
constexpr float kCharacterRadius = 0.6f;
constexpr int kWarmUpSteps = 4;
constexpr float kCharacterSpeed = 0.1f;  // per step: 5 units a second at 50 steps a second

int SideOf(long crops) {
  return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(crops))));
}

// Where the character stands after `step` steps: up one row and down the next, over the field.
Vec3 CharacterAt(int step, int side) {
  float length = static_cast<float>(side) * kCropSpacing;
  float travelled = static_cast<float>(step) * kCharacterSpeed;
  int row = static_cast<int>(travelled / length);
  float along = std::fmod(travelled, length);
  float x = row % 2 == 0 ? along : length - along;
  return {x, 0.5f, static_cast<float>(row % side) * kCropSpacing};
}

// Counts what the character hears, as its harvest system would look at each report.
class ReportCounter : public Component {
 public:
  long reports = 0;
  void OnTriggerEnter(Collider&) override { ++reports; }
  void OnTriggerStay(Collider&) override { ++reports; }
  void OnTriggerExit(Collider&) override { ++reports; }
};

// Walks the character over the field in each fixed step.
class FieldWalker : public Component {
 public:
  int side = 1, step = 0;
  void FixedUpdate() override { transform().SetPosition(CharacterAt(++step, side)); }
};

struct Field {
  explicit Field(long crops) : side(SideOf(crops)) {
    RegisterGameTypes(registry);
    registry.Component<ReportCounter>("ReportCounter");
    registry.Component<FieldWalker>("FieldWalker");
    scene = std::make_unique<Scene>(registry);
    GameObject& field = scene->CreateObject("Field");
    for (long i = 0; i < crops; ++i) {
      GameObject& crop = scene->CreateObject("Crop", &field);
      crop.transform().SetLocalPosition({static_cast<float>(i % side) * kCropSpacing, 0,
                                         static_cast<float>(i / side) * kCropSpacing});
      auto& box = scene->AddComponent<BoxCollider>(crop);
      box.isTrigger = true;
      box.size = kCropSize;
      box.center = {0, kCropSize.y / 2, 0};
    }
    character = &scene->CreateObject("Character");
    character->transform().SetPosition(CharacterAt(0, side));
    auto& reach = scene->AddComponent<SphereCollider>(*character);
    reach.radius = kCharacterRadius;
    reach.isTrigger = true;
    // Kinematic, as the farm's player is; with a body in the world every collider looks for its
    // own, so the step pays for that walk too.
    auto& body = scene->AddComponent<RigidBody>(*character);
    body.isKinematic = true;
    body.useGravity = false;
    counter = &scene->AddComponent<ReportCounter>(*character);
    scene->AddComponent<FieldWalker>(*character).side = side;
    scene->Begin();
    world = &scene->System<PhysicsWorld>();
    // Everything placed in Bullet, and its broadphase settled: the first steps move every new
    // proxy into its tree of resting ones, a load-time cost that would swamp a short run.
    for (int i = 0; i < kWarmUpSteps; ++i) world->PhysicsStep();
  }

  int side;
  Registry registry;
  std::unique_ptr<Scene> scene;
  PhysicsWorld* world = nullptr;
  GameObject* character = nullptr;
  ReportCounter* counter = nullptr;
};

void PhysicsStep(benchmark::State& state) {
  Field field(state.range(0));
  int step = 0;
  size_t contacts = 0;
  for (auto _ : state) {
    field.character->transform().SetPosition(CharacterAt(++step, field.side));
    field.world->PhysicsStep();
    contacts += field.world->contactCount();
  }
  state.counters["colliders"] = static_cast<double>(field.world->colliderCount());
  state.counters["contacts/step"] =
      static_cast<double>(contacts) / static_cast<double>(state.iterations());
}

void FieldFrame(benchmark::State& state) {
  Field field(state.range(0));
  double fixed = field.scene->time().fixedDeltaTime;
  for (auto _ : state) field.scene->Frame(fixed);
  state.counters["reports/frame"] =
      static_cast<double>(field.counter->reports) / static_cast<double>(state.iterations());
}

// The scene's end with the whole field in it: must grow with the crops, not their square.
void FieldEnd(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto field = std::make_unique<Field>(state.range(0));
    state.ResumeTiming();
    field->scene.reset();
  }
}

// ---- The floor: plain arrays and a hand loop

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
  long crops = state.range(0);
  int side = SideOf(crops);
  std::vector<Box> boxes;
  for (long i = 0; i < crops; ++i) {
    Vec3 base{static_cast<float>(i % side) * kCropSpacing, 0,
              static_cast<float>(i / side) * kCropSpacing};
    boxes.push_back({base + Vec3{0, kCropSize.y / 2, 0}, kCropSize * 0.5f});
  }
  std::vector<int> last, now;
  long enters = 0, stays = 0, exits = 0;
  int step = 0;
  for (auto _ : state) {
    now.clear();
    Vec3 p = CharacterAt(++step, side);
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (SphereTouchesBox(p, kCharacterRadius, boxes[i])) now.push_back(static_cast<int>(i));
    }
    // The same merge walk the world makes (the crops come out sorted already).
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
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (long crops : {kBaseline, 2000L, 8000L, 32000L}) b->Arg(crops);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(PhysicsStep)->Apply(Sizes);
BENCHMARK(FieldFrame)->Apply(Sizes);
BENCHMARK(HandLoop)->Apply(Sizes);
BENCHMARK(FieldEnd)->Apply(Sizes);

// Keeps each run's CPU time per iteration (the median when repeated), to put them side by side
// after the console report. CPU time, as other work on the machine stretches the wall clock.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.error_occurred || !(median || r.run_type == Run::RT_Iteration)) continue;
      std::string name = r.run_name.function_name;
      std::string args = r.run_name.args;
      if (args.empty()) continue;
      double& slot = times_[std::stol(args)][name];
      if (median || slot == 0) slot = r.GetAdjustedCPUTime();
    }
  }

  void PrintRatios() const {
    std::printf("\n%7s %14s %14s %12s %14s %14s %12s %12s %12s\n", "crops", "PhysicsStep us",
                "FieldFrame us", "HandLoop us", "step/step@200", "frame/frame@200", "step/loop",
                "FieldEnd us", "end/end@200");
    for (const auto& [crops, t] : times_) {
      double step = At(crops, "PhysicsStep"), frame = At(crops, "FieldFrame");
      double loop = At(crops, "HandLoop"), end = At(crops, "FieldEnd");
      std::printf("%7ld %14.2f %14.2f %12.2f %14.2f %14.2f %12.1f %12.1f %12.2f\n", crops, step,
                  frame, loop, step / At(kBaseline, "PhysicsStep"),
                  frame / At(kBaseline, "FieldFrame"), step / loop, end,
                  end / At(kBaseline, "FieldEnd"));
    }
  }

 private:
  double At(long crops, const char* name) const {
    auto size = times_.find(crops);
    if (size == times_.end()) return NAN;
    auto it = size->second.find(name);
    return it == size->second.end() ? NAN : it->second;
  }

  std::map<long, std::map<std::string, double>> times_;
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
