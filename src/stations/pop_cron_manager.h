#pragma once
// The popcorn station: the flame, pot, smoke, kernels and popcorn pieces that its animation
// timeline drives, and the positions it puts them back to when it is switched off.
#include "platform/component.h"
#include "platform/list.h"
#include "platform/math.h"

namespace sc {

class Registry;
class AnimationController;
class ParticleEmitter;

class PopCronManager : public Component {
 public:
  Ref<AnimationController> fireAnim;
  Ref<AnimationController> popCorneStartAnim;
  Ref<AnimationController> popCornRise;
  List<Ref<GameObject>> corns;
  List<Ref<GameObject>> popCorn;
  Ref<GameObject> bowl;
  Ref<GameObject> cornParent;
  Ref<GameObject> cornGameObject;
  Ref<ParticleEmitter> smokeLeft;
  Ref<ParticleEmitter> smokeRight;
  float time = 0;
  float popcornFlyTime = 0;
  List<Vec3> cornInitialPos;
  Vec3 popCornPos;

  static void Register(Registry& r);

 private:
  int count = 0;
  int counter = 0;
  bool once = false;
};

}  // namespace sc
