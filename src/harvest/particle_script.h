#pragma once
// One pooled harvest pickup (or leaf burst). The ParticleManager drives it through
// CustomUpdate: while `Up` it flies straight at its target and, on arrival, hands its crop
// type to the game manager's basket.
#include "game_common/crop_type.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/motion/easing.h"

namespace sc {

class Registry;

class particleScript : public Component {
 public:
  Ref<Transform> target;
  float speed = 0;
  bool Up = false;
  float valToIncrease = 0;
  Ease easeType = kDefaultEase;
  CropType cropType = CropType::SugarCane;

  static void Register(Registry& r);

  void CustomUpdate();
  void Move();
  bool IsReachedPosition() const;
  void SetBoolUpTrue();

 private:
  Vec3 localScale;
};

}  // namespace sc
