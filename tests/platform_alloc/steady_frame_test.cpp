// A steady frame allocates nothing: live tweens of every kind, routines waiting in each phase,
// delayed calls pending and coming round, and an event list raised every frame. This binary
// counts every heap allocation, so it stands apart from the other platform tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "effects/auto_move_and_rotate.h"
#include "effects/bomb_controller.h"
#include "effects/dissolve_control.h"
#include "effects/highlight.h"
#include "effects/plane_mask.h"
#include "effects/printer_controller.h"
#include "machines/big_sugar_maker_machine.h"
#include "machines/blade_mover.h"
#include "machines/blade_script.h"
#include "machines/crusher_rig.h"
#include "machines/juice_rig.h"
#include "machines/liquid_scaler.h"
#include "machines/morpher.h"
#include "machines/sugar_block_script.h"
#include "platform/event_list.h"
#include "platform/input.h"
#include "platform/liquid.h"
#include "platform/material.h"
#include "platform/particles.h"
#include "platform/probe.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/spline.h"
#include "platform/tween.h"
#include "platform/value_context.h"
#include "stations/big_container_manager.h"
#include "stations/corn_peeling_script.h"
#include "stations/corn_script.h"
#include "stations/corn_trigger.h"
#include "stations/cube_pool.h"
#include "support/allocation_counter.h"
#include "support/crop_scene.h"

namespace sc::test {
namespace {

// Counts the allocations made while it lives.
class AllocationCount {
 public:
  AllocationCount() : start_(allocations::made.load()) {}
  long now() const { return allocations::made.load() - start_; }

 private:
  long start_;
};

// A bell rings its list every frame, as a zone raises its list while the player stands in it.
class Bell : public Component {
 public:
  EventList onRing;
  void Update() override { onRing.Invoke(scene()); }
};

void RegisterBell(Registry& r) {
  RegisterProbes(r);
  r.Component<Bell>("Bell").Field("onRing", &Bell::onRing);
}

Routine EveryFrame(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame();
  }
}
Routine EveryEndOfFrame(int& n) {
  for (;;) {
    ++n;
    co_await EndOfFrame();
  }
}
Routine EveryFixedStep(int& n) {
  for (;;) {
    ++n;
    co_await NextFixedStep();
  }
}
Routine EverySoOften(int& n, double seconds) {
  for (;;) {
    ++n;
    co_await Wait(seconds);
  }
}

TEST(SteadyFrame, AllocatesNothing) {
  TestWorld w(RegisterBell, {.fixedTimestep = 0.02});
  Scene& scene = *w.scene;
  Tweens& tweens = scene.tweens();
  tweens.SetCapacity(20000, 100);

  constexpr int kObjects = 40;
  std::vector<float> levels(kObjects, 0);
  int frames = 0, ends = 0, fixed = 0, waits = 0, updates = 0, pings = 0;
  GameObject& row = w.Object("Row");
  for (int i = 0; i < kObjects; ++i) {
    Probe& p = w.Add<Probe>(w.Object("Crop", &row));
    // The delayed call comes round again and again: each one schedules the next.
    p.hook = [&pings](Probe& self, std::string_view call) {
      if (call != "Ping") return;
      ++pings;
      self.Invoke("Ping", 0.05);
    };
  }
  Bell& bell = w.Add<Bell>(w.Object("Bell"));
  SceneValueContext ctx(scene);
  FieldTraits<EventList>::Load(bell.onRing, Json::parse(R"([
      {"target": {"ref": "Row/Crop", "component": "Probe"}, "call": "Pong"},
      {"target": {"ref": "Row/Crop[1]", "component": "Probe"}, "call": "Take", "arg": 3},
      {"target": {"ref": "Row"}, "call": "SetActive", "arg": true}])"),
                               ctx);
  ASSERT_TRUE(ctx.problems().empty()) << ctx.problems()[0].message;
  w.Begin();

  for (int i = 0; i < kObjects; ++i) {
    Transform& t = row.transform().GetChild(i);
    Probe& p = *t.gameObject().GetComponent<Probe>();
    float* level = &levels[static_cast<size_t>(i)];
    tweens.Move(t, {1, 2, 3}, 1).SetLoops(-1).SetEase(Ease::InOutSine).OnUpdate([&updates] {
      ++updates;
    });
    tweens.LocalMoveAxis(t, 1, 5, 0.7f).SetLoops(-1).SetEase(Ease::OutBounce);
    tweens.LocalRotate(t, Euler({0, 90, 0}), 2).SetLoops(-1);
    tweens.ScaleTo(t, {2, 2, 2}, 1000);
    tweens.LookAt(t, {0, 0, 10}, 1000, AxisConstraint::Y);
    tweens.ShakeRotation(t, 1000, {10, 0, 0});
    tweens
        .To(
            p.handle(), [level] { return *level; }, [level](float v) { *level = v; }, 1, 0.35f)
        .SetLoops(-1);
    tweens.Move(t, {0, 0, 0}, 1).SetDelay(1000);  // still in its delay
    p.StartCoroutine(EveryFrame(frames));
    p.StartCoroutine(EveryEndOfFrame(ends));
    p.StartCoroutine(EveryFixedStep(fixed));
    p.StartCoroutine(EverySoOften(waits, 0.1));
    p.StartCoroutine(EverySoOften(waits, 1000));
    p.Invoke("Ping", 0.05);
    p.Invoke("Pong", 1000);
  }
  // Long enough for every list and scratch buffer to reach its steady size.
  w.Step(120, 0.02);
  ASSERT_TRUE(w.faults.empty()) << w.FaultText();

  struct Seen {
    int frames, ends, fixed, waits, updates, pings;
  };
  Seen before{frames, ends, fixed, waits, updates, pings};
  long allocations = 0;
  {
    AllocationCount count;
    for (int i = 0; i < 60; ++i) scene.Frame(0.02);
    allocations = count.now();
  }
  // The frames did their work: every kind of wait and call came round.
  EXPECT_EQ(frames - before.frames, 60 * kObjects);
  EXPECT_EQ(ends - before.ends, 60 * kObjects);
  EXPECT_EQ(fixed - before.fixed, 60 * kObjects);
  EXPECT_GT(waits, before.waits);
  EXPECT_GT(updates, before.updates);
  EXPECT_GT(pings, before.pings);
  EXPECT_GT(levels[0], 0);
  EXPECT_EQ(tweens.activeCount(), 8u * kObjects);
  EXPECT_EQ(allocations, 0);
  w.Collect();
  EXPECT_TRUE(w.faults.empty()) << w.FaultText();
}

// The material effects in their steady state: a pulsing highlight, a bomb whose fuse burns at
// the end of every frame, a printer moving its frame each physics step, a cutting plane feeding
// renderers' own materials.
TEST(SteadyFrame, MaterialEffectsAllocateNothing) {
  TestWorld w({.fixedTimestep = 0.02});
  Scene& scene = *w.scene;
  Material& rim = scene.CreateMaterial("Rim");
  Material& fuse = scene.CreateMaterial("Fuse");
  Material& body = scene.CreateMaterial("Body");
  Material& plate = scene.CreateMaterial("Plate");
  Material& cut = scene.CreateMaterial("Cut");
  w.AddTo<Highlight>("Counter").mat = {Ref<Material>(rim)};
  auto& bomb = w.AddTo<BombController>("Bomb");
  bomb.fuseMat = Ref<Material>(fuse);
  bomb.mainMat = Ref<Material>(body);
  bomb.plateMat = Ref<Material>(plate);
  bomb.explosionPS = Ref<ParticleEmitter>(w.AddTo<ParticleEmitter>("Explosion"));
  bomb.fuseDuration = 1000;
  auto& printer = w.AddTo<PrinterController>("Printer");
  printer.movingFrame = Ref<Transform>(w.Object("Frame").transform());
  printer.targetMin = Ref<Transform>(w.Object("Min").transform());
  GameObject& max = w.Object("Max");
  max.transform().SetPosition({0, 1000, 0});
  printer.targetMax = Ref<Transform>(max.transform());
  printer.printDissolveControl = Ref<DissolveControl>(w.AddTo<DissolveControl>("Printed"));
  printer.printTime = 1e6f;
  printer.backToPositionTime = 1000;
  printer.isTrue = true;
  auto& mask = w.AddTo<PlaneMask>("Plane");
  for (int i = 0; i < 8; ++i) {
    auto& r = w.AddTo<MeshRenderer>("Sliced");
    r.materials = {Ref<Material>(cut)};
    mask.renderers.push_back(Ref<MeshRenderer>(r));
  }
  w.Step(1, 0.02);
  scene.input().BeginFrame();
  scene.input().Press(Key::Q);
  scene.Frame(0.02);
  scene.input().BeginFrame();
  w.Step(60, 0.02);
  ASSERT_TRUE(w.faults.empty()) << w.FaultText();
  float fuseBefore = fuse.GetFloat("_Fill");
  float frameBefore = printer.movingFrame->position().y;
  long allocations = 0;
  {
    AllocationCount count;
    for (int i = 0; i < 60; ++i) scene.Frame(0.02);
    allocations = count.now();
  }
  EXPECT_LT(fuse.GetFloat("_Fill"), fuseBefore);
  EXPECT_GT(printer.movingFrame->position().y, frameBefore);
  EXPECT_EQ(allocations, 0);
  w.Collect();
  EXPECT_TRUE(w.faults.empty()) << w.FaultText();
}

// The crusher and the sugar maker in full swing: canes on long paths turning with a fresh
// look-at tween every frame, blades going up and down, blocks on the belt and the belts'
// texture scrolling.
TEST(SteadyFrame, MachinesAtWorkAllocateNothing) {
  CrusherRig rig;
  Scene& scene = *rig.world.scene;
  rig.machine->count = 8;
  rig.machine->delay = 0.02f;
  rig.machine->speed = 1;
  rig.Path(rig.machine->forwardPath, {{1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}});
  rig.Path(rig.machine->forwardPath2, {{-1000, 0, 0}, {-2000, 0, 0}});
  auto& mover = rig.world.AddTo<BladeMover>("Blades");
  mover.speed = 1;
  for (int i = 0; i < 4; ++i) {
    auto& blade = rig.world.AddTo<BladeScript>("Blade", &mover.gameObject());
    blade.bladeMover = Ref<BladeMover>(mover);
    blade.yVal = 0.5f;
    mover.blades.push_back(Ref<BladeScript>(blade));
  }
  auto& maker = rig.world.AddTo<BigSugarMakerMachine>("SugarMaker");
  rig.gm->sugarMakerMachine = Ref<BigSugarMakerMachine>(maker);
  maker.speed = 1;
  maker.sugarBlockSpawnCounter = 8;
  maker.sugarBlockActivationDelay = 0.02f;
  maker.spawnPoint = Ref<Transform>(rig.world.Object("Press").transform());
  maker.parentSugarBlocks = Ref<Transform>(rig.world.Object("Blocks").transform());
  auto& block = rig.world.Add<SugarBlockScript>(scene.CreateTemplate("Block"));
  block.val = 1;
  maker.sugarBlock = Ref<SugarBlockScript>(block);
  rig.Path(maker.forwardPath, {{0, 1000, 0}, {0, 2000, 0}});
  Material& frame = scene.CreateMaterial("Frame");
  Material& belt = scene.CreateMaterial("Belt");
  for (int i = 0; i < 3; ++i) {
    auto& r = rig.world.AddTo<MeshRenderer>("Belt");
    r.materials = {Ref<Material>(frame), Ref<Material>(belt)};
    maker.rend.push_back(Ref<MeshRenderer>(r));
  }
  rig.Build();
  GameObject& arrival = rig.world.Object("Arrival");
  for (int i = 0; i < 8; ++i) rig.machine->ActivateMachines2(Ref<Transform>(arrival.transform()));
  rig.world.Step(90, kCrusherDt);  // releases done, blades out, the tween pool warmed up
  ASSERT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
  Vec3 caneBefore = rig.First(7).transform().position();
  size_t tweensBefore = scene.tweens().activeCount();
  long allocations = 0;
  {
    AllocationCount count;
    for (int i = 0; i < 60; ++i) scene.Frame(kCrusherDt);
    allocations = count.now();
  }
  EXPECT_GT(rig.First(7).transform().position().x, caneBefore.x);
  EXPECT_GE(scene.tweens().activeCount(), tweensBefore / 2);
  EXPECT_GT(maker.rend[0]->ShownMaterial(1)->GetTextureOffset("_MainTex").y, 0);
  EXPECT_EQ(allocations, 0);
  rig.world.Collect();
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// The juice station in full flow: a glass filling while the rollers turn and the spout plays,
// beside a liquid rising and a cane being squeezed, each driven by its tween every frame.
TEST(SteadyFrame, JuiceLiquidAndSqueezeAllocateNothing) {
  JuiceRig rig(2);
  Scene& scene = *rig.world.scene;
  rig.station->timeToFill = 100;
  rig.manager->sugarCaneMorphTime = 100;
  GameObject& tank = rig.world.Object("Tank");
  auto& level = rig.world.Add<LiquidRenderer>(tank);
  auto& liquid = rig.world.Add<LiquidScaler>(tank);
  liquid.liquid = &level;
  liquid.divVal = 4;
  liquid._time = 100;
  GameObject& cane = rig.world.Object("Squeezed");
  auto& skin = rig.world.Add<SkinnedMeshRenderer>(cane);
  skin.blendShapes = {"a", "b"};
  auto& morph = rig.world.Add<Morpher>(cane);
  morph.skinnedMesh = &skin;
  morph.maxValue = {0, 0};
  morph.index = 1;
  morph.randomMin = 40;
  morph.RandomMax = 60;
  rig.Begin();
  rig.StartRun();
  rig.Run(1.5);  // the glass is in, the cane pressed, the juice flowing
  liquid.ScaleLiquidVolume();
  morph.DoAction();
  rig.Run(0.5);  // the tween pool warmed up
  ASSERT_TRUE(rig.PartsOn());
  ASSERT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
  float juiceBefore = rig.Level(0);
  float levelBefore = level.level;
  float weightBefore = skin.GetBlendShapeWeight(1);
  long allocations = 0;
  {
    AllocationCount count;
    for (int i = 0; i < 60; ++i) scene.Frame(kJuiceDt);
    allocations = count.now();
  }
  EXPECT_GT(rig.Level(0), juiceBefore);
  EXPECT_GT(level.level, levelBefore);
  EXPECT_GT(skin.GetBlendShapeWeight(1), weightBefore);
  EXPECT_EQ(allocations, 0);
  rig.world.Collect();
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

// The corn station in full swing: a corn going down into the peeler with its roller turning,
// a pool cube falling onto the tray, and a corn of the container on its path.
TEST(SteadyFrame, CornStationAtWorkAllocatesNothing) {
  TestWorld w({.fixedTimestep = 0.02});
  Scene& scene = *w.scene;
  ParticleManager& pm = AddCubePool(w, 3);
  GameObject& peelerObject = w.Object("Peeler");
  auto& peeler = w.Add<CornPeelingScript>(peelerObject);
  GameObject& cob = scene.CreateTemplate("Cob");
  cob.SetActive(false);
  peeler.cornPrefab = Ref<CornScript>(w.Add<CornScript>(cob));
  peeler.spawnPoint = Ref<Transform>(w.Object("Spawn", &peelerObject).transform());
  peeler.spawnPoint->SetLocalPosition({0, 3, 0});
  auto& roller = w.Add<AutoMoveAndRotate>(w.Object("Roller", &peelerObject));
  roller.rotateDegreesPerSecond.value = {0, 360, 0};
  peeler._autoMoveAndRotate = Ref<AutoMoveAndRotate>(roller);
  GameObject& husk = w.Object("Husk", &peelerObject);
  husk.SetTag("CornCubes");
  husk.SetActive(false);
  w.Add<BoxCollider>(husk).size = {0.3f, 0.3f, 0.3f};
  peeler.colliderParent = Ref<GameObject>(husk);
  GameObject& chute = w.Object("Chute", &peelerObject);
  auto& chuteBox = w.Add<BoxCollider>(chute);
  chuteBox.isTrigger = true;
  chuteBox.SetEnabled(false);
  peeler.col = Ref<Collider>(chuteBox);
  auto& trigger = w.Add<CornTrigger>(chute);
  GameObject& drop = w.Object("Drop");
  drop.transform().SetPosition({5, 20, 0});
  trigger.targets.push_back(Ref<Transform>(drop.transform()));
  peeler.rigidBodyCollider = Ref<Collider>(w.Add<BoxCollider>(w.Object("Lid")));
  peeler.time = 10;
  peeler._yVal = 0;
  GameObject& bin = w.Object("Bin");
  auto& container = w.Add<BigContainerManager>(bin);
  container.cornOnTime = 0.1f;
  auto& path = w.Add<SplinePath>(w.Object("Path", &bin));
  path.points = {{0, 0, 0}, {0, 0, 100}};
  container.pathManagers.push_back(Ref<SplinePath>(path));
  GameObject& corn = w.Object("Corn", &bin);
  corn.SetActive(false);
  w.Add<SplineWalker>(corn).speed = 1;
  container.corns.push_back(Ref<GameObject>(corn));
  scene.tweens().SetCapacity(20000, 100);
  w.Step(30, 0.02);  // the ring made, the corn sent out
  peeler.MoveObject();
  w.Step(5, 0.02);  // the lowering started, the husk turned into a falling cube
  ASSERT_TRUE(w.faults.empty()) << w.FaultText();
  Transform& copy = *peeler.cornObject;
  Transform& cube = pm._spawnedcubeParticles[0]->transform();
  Vec3 before[] = {copy.position(), cube.position(), corn.transform().position()};
  long allocations = 0;
  {
    AllocationCount count;
    for (int i = 0; i < 60; ++i) scene.Frame(0.02);
    allocations = count.now();
  }
  EXPECT_LT(copy.position().y, before[0].y);
  EXPECT_LT(cube.position().y, before[1].y);
  EXPECT_GT(corn.transform().position().z, before[2].z);
  EXPECT_EQ(allocations, 0);
  w.Collect();
  EXPECT_TRUE(w.faults.empty()) << w.FaultText();
}

// A field grows back again and again: the wave's tweens, its crops' stages switched back on and
// the colliders returning at its end allocate nothing, not even the first regrowth (once the
// scene has switched objects on before), nor any wave after it.
TEST(SteadyFrame, AFieldGrowingBackAllocatesNothing) {
  CropScene s;
  FieldGrowManager& field = s.Field("Field", CropType::SugarCane, 6, 2);
  s.w.Step();
  const GrowFieldClass& patch = field.growFields[0];
  auto cutDown = [&](bool stagesBackFirst) {
    for (const Ref<Transform>& crop : patch._crops) {
      CropTrigger& trigger = CropTriggerOf(*crop);
      for (const Ref<GameObject>& stage : trigger.objects) {
        if (stagesBackFirst) stage->SetActive(true);
        stage->SetActive(false);
      }
      trigger.col->SetEnabled(false);
    }
  };
  auto wave = [&] {
    cutDown(false);
    field.GrowField();
    s.w.RunFor(3);
  };
  // The scene's lists for switching objects on grow the first time they are used.
  cutDown(true);
  long firstRegrowth = 0;
  {
    AllocationCount count;
    field.GrowField();
    firstRegrowth = count.now();
  }
  s.w.RunFor(3);
  wave();  // the physics world's lists reach their size over the first waves
  wave();
  long allocations = 0;
  {
    AllocationCount count;
    wave();
    wave();
    allocations = count.now();
  }
  for (const Ref<Transform>& crop : patch._crops) {
    CropTrigger& trigger = CropTriggerOf(*crop);
    EXPECT_EQ(crop->localScale().x, 1);
    EXPECT_TRUE(trigger.col->enabled());
    for (const Ref<GameObject>& stage : trigger.objects) EXPECT_TRUE(stage->activeSelf());
  }
  EXPECT_EQ(firstRegrowth, 0);
  EXPECT_EQ(allocations, 0);
  s.w.Collect();
  EXPECT_TRUE(s.w.faults.empty()) << s.w.FaultText();
}

// The counter sees what it should, so a zero above means something.
TEST(SteadyFrame, TheCounterSeesAnAllocation) {
  static int* volatile sink = nullptr;  // volatile, so the pair below is not optimised away
  AllocationCount count;
  sink = new int(3);
  long seen = count.now();
  delete sink;
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace sc::test
