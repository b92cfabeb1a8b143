/*
 * Builds a complete juice station in a test world and drives it frame by frame, recording what
 * happens. The constructor wires the scene; a test may still change settings on the station before
 * Begin steps the first frame. StartRun then sets the glasses moving, and Run advances time, calls
 * the station's JuiceUp when the current cane reaches the press, and notes the canes pressed and
 * the order in which glasses fill. Glass, Cane and Level read lists that the rig itself never
 * fills, so they are usable only once the station has done so.
 */
#pragma once
// A juice station for the juice tests: the game manager pointing at it, a cane template with
// its "Jerk", a glass template with juice, lid and straw, the pickup manager's loose lids and
// straws, the points, the waiting canes, two rollers and a spout. The press's trigger is
// played by hand in Run.
#include <string>
#include <vector>

#include "effects/auto_move_and_rotate.h"
#include "effects/pingpong_dissolve.h"
#include "game_flow/game_manager.h"
#include "harvest/particle_manager.h"
#include "machines/glass_with_juice.h"
#include "machines/sugar_cane_machine.h"
#include "platform/motion/animation.h"
#include "platform/view/particles.h"
#include "platform/view/renderer.h"
#include "support/test_world.h"

namespace sc::test {

// A power of two, so frame times add up without rounding: half a second is exactly 32 frames.
constexpr double kJuiceDt = 1.0 / 64;
// Where the rising cane meets the press: the trigger calls JuiceUp at this height.
constexpr float kPressHeight = 1.5f;

struct JuiceRig {
  // The glasses argument sets the number of set-down points. A negative waitingCanes means as many
  // as glasses, while 0 is kept and gives a station with none waiting. Without caneAnimation the
  // cane template has no AnimationController.
  explicit JuiceRig(int glasses, int waitingCanes = -1, bool caneAnimation = true) {
    if (waitingCanes < 0) waitingCanes = glasses;
    manager = &world.AddTo<GameManager>("GameManager");

    GameObject& caneT = world.scene->CreateTemplate("Cane");
    world.Add<MeshRenderer>(caneT);
    auto& dissolve = world.Add<PingpongDissolve>(caneT);
    dissolve.maxValue = 1;
    dissolve.time = 0.2f;
    if (caneAnimation) {
      auto& anim = world.Add<AnimationController>(caneT);
      anim.defaultState = "Idle";
      anim.states = {{"Idle", 1, true, {}}, {"Jerk", 0.3f, false, {}}};
    }

    GameObject& glassT = world.scene->CreateTemplate("Glass");
    auto& glassC = world.Add<GlassWithJuice>(glassT);
    GameObject& juice = world.Object("Juice", &glassT);
    // Height 0 is an empty glass: Level reads this y scale.
    juice.transform().SetLocalScale({0.5f, 0, 0.5f});
    GameObject& cap = world.Object("Cap", &glassT);
    GameObject& straw = world.Object("Straw", &glassT);
    cap.SetActive(false);
    straw.SetActive(false);
    glassC.juice = &juice.transform();
    glassC.cap = &cap.transform();
    glassC.straw = &straw.transform();
    glassC.objectsToEnable = {Ref<GameObject>(cap), Ref<GameObject>(straw)};

    GameObject& lid = world.scene->CreateTemplate("LooseCap");
    GameObject& stick = world.scene->CreateTemplate("LooseStraw");
    auto& pm = world.AddTo<ParticleManager>("Particles");
    pm.glassCaps = Ref<GameObject>(lid);
    pm.glassStraw = Ref<GameObject>(stick);
    pm.SpawnCounter = 4;

    GameObject& st = world.Object("Station");
    station = &world.Add<SugarCaneMachine>(st);
    manager->sugarCaneMachine = station;
    station->sugarCane = &dissolve;
    station->glass = &glassC;
    station->_spawnPoint = &Point("CaneSpawn", st, {0, 0, 0});
    station->glassSpawnPoint = &Point("GlassSpawn", st, {-3, 0, -1});
    station->glassFinalPoint = &Point("GlassFill", st, {0, 0, -1});
    for (int i = 0; i < glasses; ++i) {
      // Set-down points lie one unit apart along x, in line with the fill point: the third is at x
      // = 3.
      station->finalPointsAfterJuice.push_back(
          &Point("SetDown" + std::to_string(i), st, {1.0f + static_cast<float>(i), 0, -1}));
    }
    for (int i = 0; i < waitingCanes; ++i) {
      station->sugarCanes.push_back(Ref<GameObject>(world.Object("Waiting", &st)));
    }
    station->yValue = 2;
    station->time = 0.5f;
    // Run takes the first value, 0.8, as the level of a full glass.
    station->scaleVals = {0.8f, 1.6f, 2.4f, 3.2f};
    station->timeToFill = 1;
    station->glassMovementTime = 0.5f;
    for (int i = 0; i < 2; ++i) {
      auto& part = world.Add<AutoMoveAndRotate>(world.Object("Roller", &st));
      // Rollers and spout start off, so PartsOff holds until the station starts them and
      // partsWereOn does not latch early.
      part.SetEnabled(false);
      station->autoMoveAndRotates.push_back(&part);
    }
    auto& spout = world.Add<ParticleEmitter>(world.Object("Spout", &st));
    spout.playOnAwake = false;
    station->particles = {Ref<ParticleEmitter>(spout)};
  }

  Transform& Point(const std::string& name, GameObject& parent, Vec3 at) {
    GameObject& p = world.Object(name, &parent);
    p.transform().SetLocalPosition(at);
    return p.transform();
  }

  GlassWithJuice& Glass(int i) { return *station->glassWithJuices[i]; }
  PingpongDissolve& Cane(int i) { return *station->spawnedSugarCanes[i]; }
  float Level(int i) { return Glass(i).juice->localScale().y; }
  // Looks at the first roller and the spout only. PartsOff is not its opposite: with one on and
  // the other off, both return false.
  bool PartsOn() const {
    return station->autoMoveAndRotates[0]->enabled() && station->particles[0]->isPlaying();
  }
  bool PartsOff() const {
    return !station->autoMoveAndRotates[0]->enabled() && !station->particles[0]->isPlaying();
  }

  // Frames pass; the press's trigger is played by hand: a cane that rises past the press
  // starts the juice once per rise, as the input trigger would.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.1 seconds is 6.4 frames and runs 6.
    int frames = static_cast<int>(seconds / kJuiceDt + 0.5);
    for (int f = 0; f < frames; ++f) {
      world.Step(1, kJuiceDt);
      PingpongDissolve* cane = station->_currentSugarCane.get();
      // With no current cane, or an inactive one, the press counts as empty, which arms it for the
      // next rise.
      bool inPress = cane && cane->gameObject().activeInHierarchy() &&
                     cane->transform().position().y >= kPressHeight;
      if (inPress && !pressed) {
        // Noted before the call, so the entry is there whatever JuiceUp does.
        canesPressed.push_back(CaneIndex(cane));
        world.scene->Guard(station, [&] { station->JuiceUp(); });
      }
      // Kept in a member, so a cane still in the press when one Run ends is not pressed again by
      // the next.
      pressed = inPress;
      // With no scale values, full is 0 and no fills are recorded.
      float full = station->scaleVals.empty() ? 0.0f : station->scaleVals[0];
      for (int g = 0; g < station->glassWithJuices.Count(); ++g) {
        // The small tolerance absorbs float error in the scale. A glass is listed once, and
        // glasses that fill in the same frame are listed by index.
        if (full > 0 && Level(g) >= full - 1e-4f && !Counted(g)) fillOrder.push_back(g);
      }
      partsWereOn = partsWereOn || PartsOn();
    }
  }
  // Compares addresses, so a cane outside the station's spawned list gives -1.
  int CaneIndex(const PingpongDissolve* c) {
    for (int i = 0; i < station->spawnedSugarCanes.Count(); ++i)
      if (&Cane(i) == c) return i;
    return -1;
  }
  bool Counted(int g) const {
    for (int x : fillOrder)
      if (x == g) return true;
    return false;
  }
  // Steps one frame without the press check that Run makes, and expects the set-up to raise no
  // faults.
  void Begin() {
    world.Step(1, kJuiceDt);
    EXPECT_TRUE(world.faults.empty()) << world.FaultText();
  }
  void StartRun() {
    world.scene->Guard(station, [&] { station->MoveGlass(); });
  }

  // The pointers below refer to objects living in this world, so they are valid only as long as
  // the rig.
  TestWorld world;
  GameManager* manager;
  SugarCaneMachine* station;
  bool pressed = false;
  bool partsWereOn = false;
  std::vector<int> canesPressed;
  std::vector<int> fillOrder;
};

}  // namespace sc::test
