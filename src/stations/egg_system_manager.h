#pragma once
// The egg station: the sandwich, frying pan and flame controllers its animations call into,
// and the egg material it darkens step by step.
#include "platform/component.h"
#include "platform/material.h"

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

 private:
  int counter = 0;
};

}  // namespace sc
