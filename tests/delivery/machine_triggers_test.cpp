// The machines' input triggers: each role against every kind of piece, what it starts and
// what it lets through untouched; the corn trigger's catch that holds every cube again; the
// sugar maker's roles; and a juice cane that reaches its press through the physics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "delivery/my_custom_trigger_manager.h"
#include "delivery/my_sugar_maker_trigger_manager.h"
#include "effects/pingpong_dissolve.h"
#include "effects/pingpong_dissolve_custom.h"
#include "game_flow/game_manager.h"
#include "machines/big_sugarcane_script.h"
#include "machines/glass_with_juice.h"
#include "machines/liquid_scaler.h"
#include "machines/morpher.h"
#include "machines/sugar_cane_machine.h"
#include "machines/sugarcane_big_machine_manager.h"
#include "platform/motion/animation.h"
#include "platform/motion/tween.h"
#include "platform/physics/physics.h"
#include "platform/view/liquid.h"
#include "platform/view/particles.h"
#include "platform/view/renderer.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace sc::test {
namespace {

constexpr double kDt = 1.0 / 64;

using Role = MyCustomTriggerManager::MachineTypes;

enum class Kind {
  Plain,           // nothing but a collider
  CornCube,        // tagged "CornCubes", with a body
  TaggedDissolve,  // tagged "CornCubes", with a body and a juice cane's dissolve
  JuiceCane,       // a PingpongDissolve
  Arriving,        // a PingpongDissolveCustom with isComing set
  Leaving,         // a PingpongDissolveCustom with isComing clear
  Squeezable,      // a Morpher under an animation controller
};

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Plain:
      return "plain";
    case Kind::CornCube:
      return "corn cube";
    case Kind::TaggedDissolve:
      return "tagged juice cane";
    case Kind::JuiceCane:
      return "juice cane";
    case Kind::Arriving:
      return "arriving piece";
    case Kind::Leaving:
      return "leaving piece";
    case Kind::Squeezable:
      return "squeezable cane";
  }
  return "?";
}

// What a trigger may have started, read after the effects had time to run.
struct Effects {
  bool caught = false;     // a corn cube held: kinematic, under the trigger
  bool dissolved = false;  // the piece's dissolve ran to its maximum
  bool juiced = false;     // the juice station's glass filled
  bool released = false;   // the crusher's next second-stage cane left from the piece
  bool garbage = false;    // the game manager's garbage effects play
  bool liquidUp = false;   // the crusher's liquid rose a step
  bool squeezed = false;   // the morph chain ran and the piece jerked
  bool water = false;      // the game manager's water effects play
  bool crusherFx = false;  // the crusher's own effects play
  bool flattened = false;  // the piece is a tenth of its height
  bool operator==(const Effects&) const = default;
};

std::string Describe(const Effects& e) {
  std::string s;
  auto add = [&](bool on, const char* name) {
    if (on) s += std::string(s.empty() ? "" : " ") + name;
  };
  add(e.caught, "caught");
  add(e.dissolved, "dissolved");
  add(e.juiced, "juiced");
  add(e.released, "released");
  add(e.garbage, "garbage");
  add(e.liquidUp, "liquidUp");
  add(e.squeezed, "squeezed");
  add(e.water, "water");
  add(e.crusherFx, "crusherFx");
  add(e.flattened, "flattened");
  return s.empty() ? "nothing" : s;
}

struct TriggerRig {
  TriggerRig() {
    manager = &world.AddTo<GameManager>("GameManager");
    manager->sugarCaneDownScaleTime = 0.2f;
    manager->sugarCaneMorphTime = 0.1f;
    manager->particleWater = {Ref<ParticleEmitter>(Emitter("Water"))};
    manager->particleGarbage = {Ref<ParticleEmitter>(Emitter("Garbage"))};

    // The juice station, with one glass and its own cane waiting in the press. The station
    // makes no pool of its own: it never starts.
    GameObject& st = world.Object("Juice");
    st.SetActive(false);
    juice = &world.Add<SugarCaneMachine>(st);
    manager->sugarCaneMachine = juice;
    GameObject& g = world.Object("Glass");
    glass = &world.Add<GlassWithJuice>(g);
    glass->juice = &world.Object("Juice", &g).transform();
    glass->juice->SetLocalScale({1, 0, 1});
    juice->glassWithJuices = {Ref<GlassWithJuice>(glass)};
    juice->scaleVals = {1};
    juice->timeToFill = 0.1f;
    juice->finalPointsAfterJuice = {Ref<Transform>(world.Object("SetDown", &st).transform())};
    juice->_currentSugarCane = &Dissolving(world.Object("PressCane", &st));

    // The crusher, with one second-stage cane ready and an effect of its own.
    GameObject& cr = world.Object("Crusher");
    crusher = &world.Add<SugarcaneBigMachineManager>(cr);
    manager->sugarcaneBigMachineManager = crusher;
    GameObject& second = world.Object("Second", &cr);
    crusher->spawnedSugarCaneObjects2 = {
        Ref<BigSugarcaneScript>(world.Add<BigSugarcaneScript>(second))};
    // A path that leads away: the released cane stands at the crusher's speed of 0.
    crusher->spawnedSugarCaneObjects2[0]->forwardPath = {
        Ref<Transform>(world.Object("Away", &cr).transform())};
    crusher->spawnedSugarCaneObjects2[0]->forwardPath[0]->SetPosition({40, 0, 0});
    second.SetActive(false);
    crusher->particleSystems = {Ref<ParticleEmitter>(Emitter("CrusherFx"))};
    GameObject& tank = world.Object("Tank");
    auto& level = world.Add<LiquidRenderer>(tank);
    liquid = &world.Add<LiquidScaler>(tank);
    liquid->liquid = &level;
    liquid->divVal = 4;
    liquid->_time = 0.1f;

    GameObject& t = world.Object("Trigger");
    t.transform().SetPosition({0, 5, 0});
    auto& volume = world.Add<BoxCollider>(t);
    volume.isTrigger = true;
    trigger = &world.Add<MyCustomTriggerManager>(t);
    trigger->sugarMachine = juice;
    trigger->sugarcaneBigMachineManager = crusher;
    trigger->liquid = liquid;
  }

  ParticleEmitter& Emitter(const std::string& name) {
    auto& e = world.AddTo<ParticleEmitter>(name);
    e.playOnAwake = false;
    return e;
  }
  PingpongDissolve& Dissolving(GameObject& o) {
    auto& d = world.Add<PingpongDissolve>(o);
    d.maxValue = 1;
    d.time = 0.1f;
    Jerky(o);
    return d;
  }
  AnimationController& Jerky(GameObject& o) {
    auto& anim = world.Add<AnimationController>(o);
    anim.defaultState = "Idle";
    anim.states = {{"Idle", 1, true, {}}, {"Jerk", 0.3f, false, {}}};
    return anim;
  }

  struct Piece {
    GameObject* object;
    Collider* collider;
  };
  Piece Make(Kind kind, const std::string& name = "Piece") {
    GameObject* holder = nullptr;
    if (kind == Kind::Squeezable) {
      holder = &world.Object("Holder");
      Jerky(*holder);
    }
    GameObject& o = world.Object(name, holder);
    o.transform().SetPosition({2, 1, 3});
    auto& col = world.Add<BoxCollider>(o);
    switch (kind) {
      case Kind::Plain:
        break;
      case Kind::TaggedDissolve:
        Dissolving(o);
        [[fallthrough]];
      case Kind::CornCube:
        o.SetTag("CornCubes");
        world.Add<RigidBody>(o);
        break;
      case Kind::JuiceCane:
        Dissolving(o);
        break;
      case Kind::Arriving:
      case Kind::Leaving: {
        auto& d = world.Add<PingpongDissolveCustom>(o);
        d.maxValue = 1;
        d.time = 0.1f;
        d.isComing = kind == Kind::Arriving;
        break;
      }
      case Kind::Squeezable: {
        auto& skin = world.Add<SkinnedMeshRenderer>(o);
        skin.blendShapes = {"a", "b"};
        auto& m = world.Add<Morpher>(o);
        m.skinnedMesh = &skin;
        m.maxValue = {0, 0};
        m.index = 1;
        m.randomMin = 50;
        m.RandomMax = 60;
        break;
      }
    }
    return {&o, &col};
  }

  void Enter(const Piece& p) {
    world.scene->Guard(trigger, [&] { trigger->OnTriggerEnter(*p.collider); });
    // The crusher's cane leaves from where the piece arrived, at once.
    Transform& second = crusher->spawnedSugarCaneObjects2[0]->transform();
    releasedNow = second.gameObject().activeSelf() &&
                  Distance(second.position(), p.object->transform().position()) < 1e-4f;
    jerkedNow = false;
    if (auto* anim = p.object->GetComponentInParent<AnimationController>()) {
      jerkedNow = anim->state() == "Jerk";
    }
  }

  Effects Read(const Piece& p) {
    Effects e;
    GameObject& o = *p.object;
    auto* body = o.GetComponent<RigidBody>();
    e.caught = body && body->isKinematic && o.transform().parent() == &trigger->transform();
    if (auto* d = o.GetComponent<PingpongDissolve>()) e.dissolved = d->fromValue == 1;
    if (auto* d = o.GetComponent<PingpongDissolveCustom>()) e.dissolved = d->fromValue == 1;
    e.juiced = glass->juice->localScale().y > 0.5f;
    e.released = releasedNow;
    e.garbage = manager->particleGarbage[0]->isPlaying();
    e.liquidUp = liquid->valueToMove > 0;
    if (auto* m = o.GetComponent<Morpher>()) {
      e.squeezed = m->index == 0 && m->skinnedMesh->GetBlendShapeWeight(1) >= 50 && jerkedNow;
    }
    e.water = manager->particleWater[0]->isPlaying();
    e.crusherFx = crusher->particleSystems[0]->isPlaying();
    e.flattened = std::abs(o.transform().localScale().y - 0.1f) < 1e-4f;
    return e;
  }

  TestWorld world;
  GameManager* manager;
  SugarCaneMachine* juice;
  GlassWithJuice* glass;
  SugarcaneBigMachineManager* crusher;
  LiquidScaler* liquid;
  MyCustomTriggerManager* trigger;
  bool releasedNow = false;
  bool jerkedNow = false;
};

Effects Only(std::initializer_list<bool Effects::*> on) {
  Effects e;
  for (bool Effects::*f : on) e.*f = true;
  return e;
}

// Every role against every kind of piece: what starts, and that the rest is let through.
TEST(MyCustomTriggerManager, EachRoleStartsItsStepForItsPiecesAndIgnoresTheRest) {
  const Effects none;
  const Effects caught = Only({&Effects::caught});
  const Effects juiced = Only({&Effects::dissolved, &Effects::juiced});
  const Effects fed =
      Only({&Effects::released, &Effects::dissolved, &Effects::garbage, &Effects::liquidUp});
  const Effects dissolvedOnly = Only({&Effects::dissolved});
  const Effects squeezed = Only({&Effects::squeezed, &Effects::water, &Effects::crusherFx});
  const Effects flattened = Only({&Effects::flattened});
  struct Row {
    Role role;
    Kind kind;
    Effects wanted;
  };
  const Row rows[] = {
      // Corn: the tag alone counts, whatever the piece carries.
      {Role::cornMachine, Kind::CornCube, caught},
      {Role::cornMachine, Kind::TaggedDissolve, caught},
      {Role::cornMachine, Kind::JuiceCane, none},
      {Role::cornMachine, Kind::Plain, none},
      // Juice press: a PingpongDissolve alone counts, whatever the tag.
      {Role::SugarCaneMachine, Kind::JuiceCane, juiced},
      {Role::SugarCaneMachine, Kind::TaggedDissolve, juiced},
      {Role::SugarCaneMachine, Kind::CornCube, none},
      {Role::SugarCaneMachine, Kind::Arriving, none},
      {Role::SugarCaneMachine, Kind::Plain, none},
      // Crusher: an arriving piece feeds the machine, a leaving one only dissolves.
      {Role::BigSugarCaneMachine, Kind::Arriving, fed},
      {Role::BigSugarCaneMachine, Kind::Leaving, dissolvedOnly},
      {Role::BigSugarCaneMachine, Kind::JuiceCane, none},
      {Role::BigSugarCaneMachine, Kind::Plain, none},
      // Squeeze: a Morpher alone counts.
      {Role::morpher, Kind::Squeezable, squeezed},
      {Role::morpher, Kind::Arriving, none},
      {Role::morpher, Kind::Plain, none},
      // Shrink: an arriving piece alone.
      {Role::scaler, Kind::Arriving, flattened},
      {Role::scaler, Kind::Leaving, none},
      {Role::scaler, Kind::JuiceCane, none},
      {Role::scaler, Kind::Plain, none},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("role ") + std::to_string(static_cast<int>(row.role)) + ", " +
                 KindName(row.kind));
    TriggerRig rig;
    rig.trigger->machineTypes = row.role;
    TriggerRig::Piece piece = rig.Make(row.kind);
    rig.world.Step(1, kDt);
    rig.Enter(piece);
    rig.world.RunFor(0.5, kDt);
    Effects got = rig.Read(piece);
    EXPECT_EQ(Describe(got), Describe(row.wanted));
    EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
  }
}

// Each matching entry acts again, also the same piece a second time: the liquid rises twice.
TEST(MyCustomTriggerManager, APieceEnteringAgainActsAgain) {
  TriggerRig rig;
  rig.trigger->machineTypes = Role::BigSugarCaneMachine;
  TriggerRig::Piece piece = rig.Make(Kind::Arriving);
  rig.world.Step(1, kDt);
  rig.Enter(piece);
  rig.world.RunFor(0.2, kDt);
  rig.Enter(piece);
  rig.world.RunFor(0.2, kDt);
  EXPECT_FLOAT_EQ(rig.liquid->valueToMove, 0.5f);
  EXPECT_FLOAT_EQ(rig.liquid->liquid->level, 0.5f);
}

// The shrinking point eases the height out (quadratic) over the manager's time and leaves
// the width and depth alone.
TEST(MyCustomTriggerManager, TheShrinkingPointEasesTheHeightOutOverTheManagersTime) {
  TriggerRig rig;
  rig.trigger->machineTypes = Role::scaler;
  rig.manager->sugarCaneDownScaleTime = 0.25f;
  TriggerRig::Piece piece = rig.Make(Kind::Arriving);
  piece.object->transform().SetLocalScale({2, 1, 3});
  rig.world.Step(1, kDt);
  rig.Enter(piece);
  rig.world.RunFor(0.125, kDt);
  EXPECT_NEAR(piece.object->transform().localScale().y, 0.325f, 1e-3f);  // linear: 0.55
  rig.world.RunFor(0.125, kDt);
  ExpectNear(piece.object->transform().localScale(), {2, 0.1f, 3});
}

// Each catch makes every cube caught so far kinematic again and puts it under the trigger,
// where it stays in place and moves with the trigger from then on.
TEST(MyCustomTriggerManager, TheThirdCornCubeHoldsAllThreeAgain) {
  TriggerRig rig;
  rig.trigger->machineTypes = Role::cornMachine;
  std::vector<TriggerRig::Piece> cubes;
  for (int i = 0; i < 3; ++i) {
    cubes.push_back(rig.Make(Kind::CornCube, "Cube" + std::to_string(i)));
    cubes.back().object->transform().SetPosition({static_cast<float>(i), 1, 0});
  }
  rig.world.Step(1, kDt);
  rig.Enter(cubes[0]);
  rig.Enter(cubes[1]);
  // Something let the first two go in between: the third catch takes them back.
  for (int i = 0; i < 2; ++i) {
    cubes[i].object->GetComponent<RigidBody>()->isKinematic = false;
    cubes[i].object->transform().SetParent(nullptr, true);
  }
  rig.Enter(cubes[2]);
  ASSERT_EQ(rig.trigger->rigidbodies.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Transform& t = cubes[i].object->transform();
    EXPECT_EQ(rig.trigger->rigidbodies[i].get(), cubes[i].object->GetComponent<RigidBody>());
    EXPECT_TRUE(rig.trigger->rigidbodies[i]->isKinematic);
    EXPECT_EQ(t.parent(), &rig.trigger->transform());
    ExpectNear(t.position(), {static_cast<float>(i), 1, 0});
  }
  rig.trigger->transform().SetPosition({0, 7, 0});
  ExpectNear(cubes[2].object->transform().position(), {2, 3, 0});
}

// A "CornCubes" piece without a body is a fault; the list keeps no hole, so later cubes are
// still caught.
TEST(MyCustomTriggerManager, ACornCubeWithoutABodyIsAFaultAndLaterCubesAreCaught) {
  TriggerRig rig;
  rig.trigger->machineTypes = Role::cornMachine;
  TriggerRig::Piece bare = rig.Make(Kind::Plain, "Bare");
  bare.object->SetTag("CornCubes");
  TriggerRig::Piece cube = rig.Make(Kind::CornCube, "Cube");
  rig.world.Step(1, kDt);
  rig.Enter(bare);
  rig.Enter(cube);
  rig.world.Collect();
  ASSERT_EQ(rig.world.faults.size(), 1u);
  EXPECT_EQ(rig.world.faults[0].field, "rigidbodies");
  ASSERT_EQ(rig.trigger->rigidbodies.Count(), 1);
  EXPECT_EQ(rig.Read(cube).caught, true);
}

// The role's references are the scene's to set: a missing one is a fault against that field.
TEST(MyCustomTriggerManager, AnUnsetReferenceOfTheRoleIsAFaultAgainstIt) {
  struct Row {
    Role role;
    Kind kind;
    const char* field;
  };
  const Row rows[] = {{Role::SugarCaneMachine, Kind::JuiceCane, "sugarMachine"},
                      {Role::BigSugarCaneMachine, Kind::Arriving, "sugarcaneBigMachineManager"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    TriggerRig rig;
    rig.trigger->machineTypes = row.role;
    rig.trigger->sugarMachine = nullptr;
    rig.trigger->sugarcaneBigMachineManager = nullptr;
    TriggerRig::Piece piece = rig.Make(row.kind);
    rig.world.Step(1, kDt);
    rig.Enter(piece);
    rig.world.Collect();
    ASSERT_EQ(rig.world.faults.size(), 1u);
    EXPECT_EQ(rig.world.faults[0].field, row.field);
  }
}

// Leaving a trigger does nothing, whatever the role.
TEST(MyCustomTriggerManager, LeavingHasNoEffect) {
  for (Role role : {Role::cornMachine, Role::SugarCaneMachine, Role::BigSugarCaneMachine,
                    Role::morpher, Role::scaler}) {
    TriggerRig rig;
    rig.trigger->machineTypes = role;
    TriggerRig::Piece piece = rig.Make(Kind::Arriving);
    rig.world.Step(1, kDt);
    rig.trigger->OnTriggerExit(*piece.collider);
    rig.world.RunFor(0.5, kDt);
    EXPECT_EQ(Describe(rig.Read(piece)), "nothing");
  }
}

// The sugar maker's roles act on pieces that are not arriving; cube making never acts.
TEST(MySugarMakerTriggerManager, EachRoleDissolvesOnlyPiecesThatAreNotArriving) {
  using S = MySugarMakerTriggerManager::MachineTypes;
  enum class Seen { Nothing, Dissolved, Inverted };
  struct Row {
    S role;
    Kind kind;
    Seen wanted;
  };
  const Row rows[] = {
      {S::Culling, Kind::Leaving, Seen::Dissolved},  {S::Culling, Kind::Arriving, Seen::Nothing},
      {S::Culling, Kind::JuiceCane, Seen::Nothing},  {S::Culling, Kind::Plain, Seen::Nothing},
      {S::BarMaker, Kind::Leaving, Seen::Inverted},  {S::BarMaker, Kind::Arriving, Seen::Nothing},
      {S::BarMaker, Kind::Plain, Seen::Nothing},     {S::CubeMaker, Kind::Leaving, Seen::Nothing},
      {S::CubeMaker, Kind::Arriving, Seen::Nothing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("role ") + std::to_string(static_cast<int>(row.role)) + ", " +
                 KindName(row.kind));
    TriggerRig rig;
    Material& asset = rig.world.scene->CreateMaterial("Block");
    asset.SetFloat("_Fill", 0);
    asset.SetFloat("_Invertmask", 0);
    TriggerRig::Piece piece = rig.Make(row.kind);
    auto& renderer = rig.world.Add<MeshRenderer>(*piece.object);
    renderer.materials = {Ref<Material>(asset)};
    if (auto* d = piece.object->GetComponent<PingpongDissolveCustom>()) d->meshrend = &renderer;
    auto& maker = rig.world.AddTo<MySugarMakerTriggerManager>("Maker");
    maker.machineTypes = row.role;
    rig.world.Step(1, kDt);
    rig.world.scene->Guard(&maker, [&] { maker.OnTriggerEnter(*piece.collider); });
    rig.world.RunFor(0.5, kDt);
    const Material& shown = *renderer.ShownMaterial(0);
    Seen got = shown.GetFloat("_Invertmask") == 1 ? Seen::Inverted
               : shown.GetFloat("_Fill") == 1     ? Seen::Dissolved
                                                  : Seen::Nothing;
    EXPECT_EQ(static_cast<int>(got), static_cast<int>(row.wanted));
    if (row.wanted == Seen::Inverted) {
      EXPECT_EQ(shown.GetFloat("_Fill"), 1);
    }
    EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
  }
}

// Through the physics: a juice cane that rises into the press's trigger volume starts the
// juice as it enters.
TEST(MyCustomTriggerManager, ACaneRisingIntoThePressStartsTheJuiceOnce) {
  TriggerRig rig;
  rig.trigger->machineTypes = Role::SugarCaneMachine;
  TriggerRig::Piece cane = rig.Make(Kind::JuiceCane);
  cane.object->transform().SetPosition({0, 2, 0});
  rig.juice->_currentSugarCane = cane.object->GetComponent<PingpongDissolve>();
  rig.world.Step(1, kDt);
  rig.world.scene->tweens().MoveY(cane.object->transform(), 5, 0.5f);
  // The cane's top reaches the press's bottom (4.5) just past a height of 4.
  while (cane.object->transform().position().y < 3.9f) rig.world.Step(1, kDt);
  EXPECT_EQ(rig.glass->juice->localScale().y, 0);
  rig.world.RunFor(0.4, kDt);
  EXPECT_EQ(rig.glass->juice->localScale().y, 1);
  EXPECT_EQ(cane.object->GetComponent<PingpongDissolve>()->fromValue, 1);
  EXPECT_TRUE(rig.world.faults.empty()) << rig.world.FaultText();
}

}  // namespace
}  // namespace sc::test
