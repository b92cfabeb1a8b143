#pragma once
// Squeezes a model through its blend shapes: one shape at a time, from `index` down to 0, each
// from weight 0 to a fresh random weight. Shapes keep the weight they reached, and `index`
// rests at 0, so later calls squeeze shape 0 only.
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/motion/easing.h"

namespace sc {

class Registry;
class SkinnedMeshRenderer;

class Morpher : public Component {
 public:
  Ref<SkinnedMeshRenderer> skinnedMesh;
  float fromValue = 0;
  List<float> maxValue;
  int index = 0;
  float randomMin = 0;
  float RandomMax = 0;
  Ease ease = kDefaultEase;
  bool _validate = false;

  static void Register(Registry& r);

  void OnValidate() override;

  // One step of the chain; its end starts the next, lower shape.
  void DoAction();
};

}  // namespace sc
