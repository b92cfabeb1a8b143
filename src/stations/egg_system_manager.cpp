#include "stations/egg_system_manager.h"

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"

namespace sc {

namespace {

// The egg's main colour after each of the first three calls. The channels are on the
// renderer's scale as the egg's art asks for them, far above 1: a hot, over-lit egg.
constexpr Color kEggColors[] = {{229, 204, 204, 1}, {200, 160, 160, 1}, {152, 106, 106, 1}};

}  // namespace

// Both keys are read every frame: E and S together do all three steps, E's first.
void EggSystemManager::Update() {
  Input& input = scene().input();
  if (input.GetKeyDown(Key::E)) {
    SwitchToSandwich();
    OffFryEgg();
  }
  if (input.GetKeyDown(Key::S)) OnEggFry();
}

void EggSystemManager::ChangeFire() {
  animFire->SetBool("Fire", true);
}

void EggSystemManager::OnEggFry() {
  animFrypan->SetBool("PanIdle", false);
}

// The asset itself, not a copy: every object drawn with it darkens together. The count goes on
// after the third step, so a later frying run leaves the egg at its darkest.
void EggSystemManager::ChangeEggColor() {
  int step = counter++;
  if (step < static_cast<int>(std::size(kEggColors))) eggMat->SetColor(kEggColors[step]);
}

void EggSystemManager::OffFryEgg() {
  animFrypan->SetBool("PanIdle", true);
  animFire->SetBool("Fire", false);
}

void EggSystemManager::SwitchToSandwich() {
  animSandwich->SetBool("MakeSandwich", true);
}

void EggSystemManager::OnPlate() {
  animSandwich->SetBool("MakeSandwich", false);
}

void EggSystemManager::Register(Registry& r) {
  using E = EggSystemManager;
  r.Component<E>("EggSystemManager")
      .Describe("The egg stove station.")
      .Field("animSandwich", &E::animSandwich)
      .Field("animFrypan", &E::animFrypan)
      .Field("animFire", &E::animFire)
      .Field("plate", &E::plate)
      .Field("eggMat", &E::eggMat)
      .Private("counter", &E::counter)
      .Op("ChangeFire", &E::ChangeFire)
      .Op("OnEggFry", &E::OnEggFry)
      .Op("ChangeEggColor", &E::ChangeEggColor)
      .Op("OffFryEgg", &E::OffFryEgg)
      .Op("SwitchToSandwich", &E::SwitchToSandwich)
      .Op("OnPlate", &E::OnPlate);
}

}  // namespace sc
