#pragma once
// Maps a fraction 0..1 onto the "_Fill" range of one renderer (the printer sets it once).
#include "platform/core/component.h"

namespace sc {

class Registry;
class MeshRenderer;

class DissolveControl : public Component {
 public:
  float minValue = 0;
  float maxValue = 0;
  Ref<MeshRenderer> _meshRenderer;

  static void Register(Registry& r);

  void Start() override;

  // Not clamped: a fraction outside 0..1 goes past the ends of the range.
  void setFill(float _fillPercentage);
  void setReverseFill();

 private:
  float valueRange = 0;
};

}  // namespace sc
