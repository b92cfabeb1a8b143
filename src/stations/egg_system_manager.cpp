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
      .Doc("The sandwich's animation controller (flag MakeSandwich).")
      .Field("animFrypan", &E::animFrypan)
      .Doc("The pan's animation controller (flag PanIdle).")
      .Field("animFire", &E::animFire)
      .Doc("The flame's animation controller (flag Fire).")
      .Field("plate", &E::plate)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("eggMat", &E::eggMat)
      .Doc(
          "The egg's material, darkened in three steps by ChangeEggColor (the asset itself: every "
          "egg drawn with it).")
      .Private("counter", &E::counter)
      .Doc("How many times ChangeEggColor has run; after three the egg stays at its darkest.")
      .Op("ChangeFire", &E::ChangeFire)
      .Doc("Lights the flame (Fire on).")
      .Op("OnEggFry", &E::OnEggFry)
      .Doc("Starts frying (PanIdle off); key S does the same while the station is on.")
      .Op("ChangeEggColor", &E::ChangeEggColor)
      .Doc("Darkens the egg one step, for the first three calls.")
      .Op("OffFryEgg", &E::OffFryEgg)
      .Doc("Stops frying and puts the flame out.")
      .Op("SwitchToSandwich", &E::SwitchToSandwich)
      .Doc("Starts the sandwich (MakeSandwich on); key E does this and OffFryEgg.")
      .Op("OnPlate", &E::OnPlate)
      .Doc("Ends the sandwich (MakeSandwich off).")
      .NeedsReference("animSandwich", "the sandwich steps play on it")
      .NeedsReference("animFrypan", "the frying steps play on it")
      .NeedsReference("animFire", "the flame steps play on it")
      .NeedsReference("eggMat", "ChangeEggColor darkens it");
}

}  // namespace sc
