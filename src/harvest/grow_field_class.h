#pragma once
// One patch of a field: its crops in wave order, each crop's start delay, and the easing of
// the grow tweens. A plain record kept in FieldGrowManager::growFields; its steps need the
// scene's tweens, which the manager lends them.
#include <string>

#include "platform/core/list.h"
#include "platform/core/ref.h"
#include "platform/motion/easing.h"

namespace sc {

class Registry;
class Transform;
class Tweens;

struct GrowFieldClass {
  std::string name;
  List<Ref<Transform>> _crops;
  List<float> timeArr;
  float _val = 0;
  float _increaseVal = 0;
  Ease easeType = kDefaultEase;

  static void Register(Registry& r);

  // ---- Editor time
  void SetTimeArray();

  // ---- Regrowth
  void SetScaleToZero();
  void ScaleUp(Tweens& tweens);
  void ActivateCollider(Tweens& tweens);
  // Room for the wave's copy of the crops on the last crop's trigger (see ActivateCollider).
  void ReserveWave() const;
};

}  // namespace sc
