#pragma once
// Raises a container's liquid one fixed step per call, smoothly. The target only grows: the
// shown level stops at full (the renderer clamps) while the target goes on climbing.
#include "platform/core/component.h"

namespace sc {

class Registry;
class LiquidRenderer;

class LiquidScaler : public Component {
 public:
  Ref<LiquidRenderer> liquid;
  float valueToMove = 0;
  float fromValue = 0;
  float _time = 0;
  float divVal = 0;

  static void Register(Registry& r);

  void Start() override;

  // One step of 1 / divVal; rises already under way keep running.
  void ScaleLiquidVolume();
};

}  // namespace sc
