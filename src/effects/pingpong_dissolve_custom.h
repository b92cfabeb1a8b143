#pragma once
// A big-machine or sugar-maker piece that dissolves in (SetValue), dissolves away with the
// mask inverted (SetValueToZeroCustom) or fades out (SetValueToZero). It drives meshrend
// alone when that is set, else every skinned renderer of `mesh`. isComing tells the machine
// inputs whether the piece is arriving.
#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/motion/easing.h"
#include "platform/view/material.h"

namespace sc {

class Registry;
class MeshRenderer;
class SkinnedMeshRenderer;

class PingpongDissolveCustom : public Component {
 public:
  float minValue = 0;
  float maxValue = 0;
  List<Ref<Material>> mat;
  float delay = 0;
  List<Ref<SkinnedMeshRenderer>> mesh;
  Ref<MeshRenderer> meshrend;
  bool _validate = false;
  Ease ease = Ease::Linear;
  float fromValue = 0;
  float time = 0;
  bool isComing = false;

  static void Register(Registry& r);

  void Start() override;

  void SetValue();
  void SetValueToZeroCustom();
  void SetValueToZero();

 private:
  // "_Fill" of every driven material.
  void WriteFill(float value);
  // A tween of a value of one call alone, from `from` to `to`, written to "_Fill".
  void TweenWorkingValue(float from, float to, float duration);

  float fill = 0;
  float range = 0;
  float _tempMinimum = 0;
};

}  // namespace sc
