// One fixed step of a field: a grid of crop trigger boxes with the character's trigger (on its
// kinematic body) walking over them row by row, as in play. 200 crops is the baseline; 2000 is
// the big field we plan for, and 8000 and 32000 show how the step grows (1x, 4x, 16x of it).
//
//   PhysicsStep   the physics world's step alone: follow transforms, overlaps, reports
//   FieldFrame    a whole scene frame holding one fixed step (the character moves in FixedUpdate)
//   BulletFloor   the floor: Bullet used directly, as a plain program would, the crops as static
//                 objects in a btCollisionWorld with a dbvt broadphase and the character's
//                 sphere asked with contactTest, then the same enter/stay/exit merge
//   HandLoop      for reference: the character against every crop in plain arrays, an exact
//                 sphere-box test each, then the merge (grows with the crops by design)
//   FieldEnd      the scene's end with the whole field in it
//   FieldEndCold  the same end once the field has left the caches, as after a long play in
//                 which the still crops are never read: right after building, a field of 8000
//                 sits in the cache and one of 32000 does not, which alone makes the warm end
//                 grow faster than the field
//   BulletEnd     its floor: Bullet used directly, ending a world built the way ours is (each
//                 crop a static sphere trigger with its own shape, in a btCollisionWorld with a
//                 dbvt broadphase, settled by a few steps) as a plain program would: each object
//                 out of the world and deleted with its shape, last made first, then the world
//   RemoveOneCrop one crop's collider switched off, with every crop inside a big trigger zone
//                 (the world holds a contact per crop), against the floor: the same switch in
//                 the field with no zone, where nothing is held. Leaving costs its own
//                 contacts only, so the two are alike at every size
//
// After the runs the table gives each size against the 200-crop baseline of the same run, and
// the physics step against the Bullet floor of its size (goal: at most 2x at every size). The
// ends are read from their quickest repetition, and the end of 32000 crops is held to at most
// 4.5x the end of 8000.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_table.h"
#include "game_types.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/physics/physics.h"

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
  explicit Field(long crops, bool zone = false) : side(SideOf(crops)) {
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
      cropColliders.push_back(&box);
    }
    if (zone) {
      GameObject& z = scene->CreateObject("Zone");
      float length = static_cast<float>(side) * kCropSpacing;
      z.transform().SetPosition({length / 2, 0, length / 2});
      auto& box = scene->AddComponent<BoxCollider>(z);
      box.isTrigger = true;
      box.size = {length + 2, 4, length + 2};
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
  std::vector<BoxCollider*> cropColliders;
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

// Pushes everything out of the caches: twice the biggest of them written over, line by line.
void EvictCaches() {
  static std::vector<char> junk = [] {
    size_t biggest = 8 << 20;
    for (const auto& c : benchmark::CPUInfo::Get().caches) {
      biggest = std::max(biggest, static_cast<size_t>(c.size));
    }
    return std::vector<char>(2 * biggest);
  }();
  for (size_t i = 0; i < junk.size(); i += 64) ++junk[i];
  benchmark::DoNotOptimize(junk.data());
}

void FieldEndCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto field = std::make_unique<Field>(state.range(0));
    EvictCaches();
    state.ResumeTiming();
    field->scene.reset();
  }
}

// The floor of a field's end: a plain Bullet program's world of the same crops, ended its way.
struct BulletTriggers {
  explicit BulletTriggers(long crops) {
    int side = SideOf(crops);
    world.setForceUpdateAllAabbs(false);
    for (long i = 0; i < crops; ++i) {
      auto* shape = new btSphereShape(kCropSize.x / 2);
      auto* o = new btCollisionObject();
      o->setCollisionShape(shape);
      btTransform t = btTransform::getIdentity();
      t.setOrigin(btVector3(static_cast<float>(i % side) * kCropSpacing, kCropSize.y / 2,
                            static_cast<float>(i / side) * kCropSpacing));
      o->setWorldTransform(t);
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(o);
    }
    // As our field's warm-up steps do: the broadphase moves its resting proxies into its
    // tree of still ones.
    for (int i = 0; i < kWarmUpSteps; ++i) world.performDiscreteCollisionDetection();
  }
  void End() {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) {
      btCollisionObject* o = objects[i];
      world.removeCollisionObject(o);
      delete o->getCollisionShape();
      delete o;
    }
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
};

void BulletEnd(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto field = std::make_unique<BulletTriggers>(state.range(0));
    state.ResumeTiming();
    field->End();
    field.reset();
  }
}

// A batch of crops' colliders switched off, timed; they come back, and a step holds their
// contacts again, outside the timing. The figure is per crop. Each batch starts from cold
// caches, as a cut after a frame of other work does: otherwise the zone's untimed step, which
// reads every contact, leaves the caches cold for the held field only, and the row measures
// that step's leftovers rather than the switch.
constexpr int kRemovedPerBatch = 64;

void RemoveOneCrop(benchmark::State& state, bool zone) {
  Field field(state.range(0), zone);
  field.world->PhysicsStep();
  size_t held = field.world->contactCount();
  size_t next = 0;
  std::vector<BoxCollider*> batch;
  for (auto _ : state) {
    batch.clear();
    for (int i = 0; i < kRemovedPerBatch; ++i) {
      // Spread over the field, as crops cut here and there would be.
      batch.push_back(field.cropColliders[next]);
      next = (next + 7919) % field.cropColliders.size();
    }
    for (BoxCollider* crop : batch) crop->SetEnabled(false);
    state.PauseTiming();
    for (BoxCollider* crop : batch) crop->SetEnabled(true);
    field.world->PhysicsStep();
    EvictCaches();
    state.ResumeTiming();
  }
  state.counters["held"] = static_cast<double>(held);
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

// The same merge walk the world makes over the sorted contacts of two steps.
void CountChanges(const std::vector<int>& last, const std::vector<int>& now, long& enters,
                  long& stays, long& exits) {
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
    // The crops come out sorted already.
    CountChanges(last, now, enters, stays, exits);
    std::swap(last, now);
    benchmark::DoNotOptimize(last.data());
  }
  benchmark::DoNotOptimize(enters + stays + exits);
}

// The same field in Bullet alone: what the engine's step is held against.
struct BulletField {
  explicit BulletField(long crops) : side(SideOf(crops)) {
    world.setForceUpdateAllAabbs(false);
    for (long i = 0; i < crops; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&box);
      btTransform t = btTransform::getIdentity();
      t.setOrigin(btVector3(static_cast<float>(i % side) * kCropSpacing, kCropSize.y / 2,
                            static_cast<float>(i / side) * kCropSpacing));
      o->setWorldTransform(t);
      o->setUserIndex(static_cast<int>(i));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      objects.push_back(std::move(o));
    }
    walker.setCollisionShape(&sphere);
  }

  int side;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btBoxShape box{btVector3(kCropSize.x / 2, kCropSize.y / 2, kCropSize.z / 2)};
  btSphereShape sphere{kCharacterRadius};
  btCollisionObject walker;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// Gathers the crops the sphere touches (a point at or inside both surfaces).
struct Touching : btCollisionWorld::ContactResultCallback {
  std::vector<int>* out = nullptr;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* crop = a->getCollisionObject()->getUserIndex() >= 0
                                        ? a->getCollisionObject()
                                        : b->getCollisionObject();
    out->push_back(crop->getUserIndex());
    return 0;
  }
};

void BulletFloor(benchmark::State& state) {
  BulletField field(state.range(0));
  field.walker.setUserIndex(-1);
  std::vector<int> last, now;
  Touching touching;
  touching.out = &now;
  long enters = 0, stays = 0, exits = 0;
  int step = 0;
  for (auto _ : state) {
    now.clear();
    Vec3 p = CharacterAt(++step, field.side);
    btTransform t = btTransform::getIdentity();
    t.setOrigin(btVector3(p.x, p.y, p.z));
    field.walker.setWorldTransform(t);
    field.world.contactTest(&field.walker, touching);
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    CountChanges(last, now, enters, stays, exits);
    std::swap(last, now);
    benchmark::DoNotOptimize(last.data());
  }
  state.counters["contacts/step"] =
      static_cast<double>(enters + stays) / static_cast<double>(state.iterations());
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (long crops : {kBaseline, 2000L, 8000L, 32000L}) b->Arg(crops);
  b->Unit(benchmark::kMicrosecond);
}

// The ends' growth is read from the quickest repetition: an end touches memory enough to feel
// every neighbour.
void EndSizes(benchmark::internal::Benchmark* b) {
  Sizes(b);
  b->ComputeStatistics("min", bench::Quickest);
}

BENCHMARK(PhysicsStep)->Apply(Sizes);
BENCHMARK(FieldFrame)->Apply(Sizes);
BENCHMARK(BulletFloor)->Apply(Sizes);
BENCHMARK(HandLoop)->Apply(Sizes);
BENCHMARK(FieldEnd)->Apply(EndSizes);
// Each of these builds a field per run: a fixed count keeps the whole bench short.
BENCHMARK(FieldEndCold)->Apply(EndSizes)->Iterations(20);
BENCHMARK(BulletEnd)->Apply(EndSizes)->Iterations(20);
// A step of a field in one zone costs milliseconds: a fixed count keeps the run short.
BENCHMARK_CAPTURE(RemoveOneCrop, held, true)
    ->Arg(2000)
    ->Arg(32000)
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RemoveOneCrop, none, false)
    ->Arg(2000)
    ->Arg(32000)
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::MedianReporter& r) {
  auto at = [&](const char* name, long crops) {
    return r.Cpu(std::string(name) + "/" + std::to_string(crops));
  };
  auto quickest = [&](const char* name, long crops) {
    return r.QuickestCpu(std::string(name) + "/" + std::to_string(crops));
  };
  std::printf("\n%7s %14s %14s %14s %12s %14s %12s %12s %12s %12s %12s %12s\n", "crops",
              "PhysicsStep us", "FieldFrame us", "BulletFloor us", "HandLoop us", "step/step@200",
              "step/floor", "FieldEnd us", "end growth", "BulletEnd us", "end/floor",
              "floor growth");
  double lastEnd = NAN, lastFloor = NAN;
  for (long crops : {kBaseline, 2000L, 8000L, 32000L}) {
    double step = at("PhysicsStep", crops), end = quickest("FieldEnd", crops);
    double endFloor = quickest("BulletEnd", crops);
    std::printf(
        "%7ld %14.2f %14.2f %14.2f %12.2f %14.2f %12.2f %12.1f %12.2f %12.1f %12.2f %12.2f\n",
        crops, step, at("FieldFrame", crops), at("BulletFloor", crops), at("HandLoop", crops),
        step / at("PhysicsStep", kBaseline), step / at("BulletFloor", crops), end, end / lastEnd,
        endFloor, end / endFloor, endFloor / lastFloor);
    lastEnd = end;
    lastFloor = endFloor;
  }
  std::printf("\n");
  for (long crops : {kBaseline, 2000L, 8000L, 32000L}) {
    double step = at("PhysicsStep", crops), floor = at("BulletFloor", crops);
    bench::TableLine("physics step, 1 walking trigger among " + std::to_string(crops) + " crops",
                     bench::Format("%.1f us", step), bench::Format("Bullet %.1f us", floor),
                     step / floor, 2.0);
  }
  for (long crops : {2000L, 32000L}) {
    std::string n = std::to_string(crops);
    double held = at("RemoveOneCrop/held", crops) / kRemovedPerBatch;
    double none = at("RemoveOneCrop/none", crops) / kRemovedPerBatch;
    bench::TableLine("one crop's collider off, " + n + " contacts held",
                     bench::Format("%.2f us", held), bench::Format("none held %.2f us", none),
                     held / none, 2.0);
  }
  // The end of a field four times the size costs at most 4.5 times as much: linear.
  double end8 = quickest("FieldEnd", 8000L), end32 = quickest("FieldEnd", 32000L);
  bench::TableLine("scene end, 32000 crops against 8000", bench::Format("%.2f ms", end32 / 1000),
                   bench::Format("8000: %.2f ms", end8 / 1000), end32 / end8, 4.5);
  double cold8 = quickest("FieldEndCold", 8000L), cold32 = quickest("FieldEndCold", 32000L);
  bench::TableLine("scene end from cold caches, 32000 crops against 8000",
                   bench::Format("%.2f ms", cold32 / 1000),
                   bench::Format("8000: %.2f ms", cold8 / 1000), cold32 / cold8, NAN);
  // Beside it, Bullet's own end of such a world, and how that grows.
  double floor8 = quickest("BulletEnd", 8000L), floor32 = quickest("BulletEnd", 32000L);
  bench::TableLine("scene end, 32000 crops, against Bullet's own end",
                   bench::Format("%.2f ms", end32 / 1000),
                   bench::Format("Bullet %.2f ms", floor32 / 1000), end32 / floor32, NAN);
  bench::TableLine("Bullet's own end, 32000 crops against 8000",
                   bench::Format("%.2f ms", floor32 / 1000),
                   bench::Format("8000: %.2f ms", floor8 / 1000), floor32 / floor8, NAN);
}

}  // namespace
}  // namespace sc

int main(int argc, char** argv) {
  return sc::bench::RunAndPrint(argc, argv, sc::PrintRatios);
}
