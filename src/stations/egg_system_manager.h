#pragma once
// The egg station: the hooks its animations and event lists call (flame, pan, sandwich), the
// E and S keys while it is enabled, and the egg material darkened in three steps, once in the
// component's life.
#include "platform/core/component.h"
#include "platform/view/material.h"

namespace sc {

class Registry;
class AnimationController;

class EggSystemManager : public Component {
 public:
  Ref<AnimationController> animSandwich;
  Ref<AnimationController> animFrypan;
  Ref<AnimationController> animFire;
  Ref<GameObject> plate;
  Ref<Material> eggMat;

  static void Register(Registry& r);

  void Update() override;

  void ChangeFire();
  void OnEggFry();
  void ChangeEggColor();
  void OffFryEgg();
  void SwitchToSandwich();
  void OnPlate();

 private:
  int counter = 0;
};

}  // namespace sc
