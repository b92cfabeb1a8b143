#pragma once
// A juice-machine sugarcane piece that dissolves in at the machine input (SetValue) and goes
// back faded and hidden when the machine resets (ResetMe). "_Fill" follows fromValue.
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/math.h"
#include "platform/motion/easing.h"
#include "platform/view/material.h"

namespace sc {

class Registry;
class MeshRenderer;

class PingpongDissolve : public Component {
 public:
  float minValue = 0;
  float maxValue = 0;
  List<Ref<Material>> mat;
  float delay = 0;
  Ref<MeshRenderer> mesh;
  bool _validate = false;
  Ease ease = Ease::Linear;
  float fromValue = 0;
  float time = 0;

  static void Register(Registry& r);

  void Start() override;
  void OnValidate() override;

  void SetValue();
  void SetValueToZero();
  void ResetMe();

 private:
  void TweenFillTo(float to, float duration);

  float fill = 0;
  float range = 0;
  float _tempMinimum = 0;
  Vec3 startPosition;
};

}  // namespace sc
