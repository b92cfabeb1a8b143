#pragma once
// A crusher for the big-machine tests: the game manager pointing at it, four lanes, a
// first-stage path, a second-stage path, the cane and left-over templates. The test sets the
// counts and paths it needs, then Build() wakes it.
#include <vector>

#include "game_flow/game_manager.h"
#include "machines/big_sugarcane_script.h"
#include "machines/sugarcane_big_machine_manager.h"
#include "support/test_world.h"

namespace sc::test {

constexpr double kCrusherDt = 1.0 / 64;

class CrusherRig {
 public:
  CrusherRig() {
    gm = &world.AddTo<GameManager>("GameManager");
    GameObject& m = world.Object("Crusher");
    machine = &world.Add<SugarcaneBigMachineManager>(m);
    gm->sugarcaneBigMachineManager = machine;
    for (int lane = 0; lane < 4; ++lane) {
      GameObject& p = world.Object("Lane" + std::to_string(lane), &m);
      p.transform().SetPosition({0, 0, 10.0f + lane});
      machine->spawnPoint.push_back(&p.transform());
    }
    machine->baseSp = &world.Object("Base", &m).transform();
    machine->parent = &world.Object("Stage1", &m).transform();
    machine->parent2 = &world.Object("Stage2", &m).transform();
    machine->parent3 = &world.Object("LeftOvers", &m).transform();
    machine->spawnPoint2 = &world.Object("Start2", &m).transform();
    machine->spPoint = &world.Object("LeftOverPoint", &m).transform();
    machine->sugarCaneObject.push_back(&CaneTemplate("Cane", true));
    machine->sugarCaneObject2 = &CaneTemplate("Cane2", false);
    machine->Obj = &world.scene->CreateTemplate("LeftOver").transform();
    machine->speed = 4;
    machine->delay = 0.5f;
    machine->count = 2;
  }

  // A straight path along x at height 0: point i at x = spacing * (i + 1).
  static std::vector<Vec3> Straight(int points, float spacing = 1) {
    std::vector<Vec3> out;
    for (int i = 0; i < points; ++i) out.push_back({spacing * static_cast<float>(i + 1), 0, 0});
    return out;
  }
  void Path(List<Ref<Transform>>& path, const std::vector<Vec3>& points) {
    for (Vec3 p : points) {
      GameObject& o = world.Object("Point");
      o.transform().SetPosition(p);
      path.push_back(&o.transform());
    }
  }
  void Build() { world.Step(1, kCrusherDt); }

  BigSugarcaneScript& First(int i) { return *machine->spawnedSugarCaneObjects[i]; }
  BigSugarcaneScript& Second(int i) { return *machine->spawnedSugarCaneObjects2[i]; }

  TestWorld world;
  GameManager* gm;
  SugarcaneBigMachineManager* machine;

 private:
  BigSugarcaneScript& CaneTemplate(const std::string& name, bool carriesSugarcane) {
    GameObject& t = world.scene->CreateTemplate(name);
    auto& cane = world.Add<BigSugarcaneScript>(t);
    cane.isGoingSugarcane = carriesSugarcane;
    cane.timeToLook = 0.1f;
    return cane;
  }
};

}  // namespace sc::test
