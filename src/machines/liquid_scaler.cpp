#include "machines/liquid_scaler.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/easing.h"
#include "platform/motion/float_tweens.h"
#include "platform/view/liquid.h"

namespace sc {

void LiquidScaler::Register(Registry& r) {
  using L = LiquidScaler;
  r.Component<L>("LiquidScaler")
      .Describe("Raises a liquid's level and morphs its shape (ScaleLiquidVolume).")
      .Field("liquid", &L::liquid)
      .Field("valueToMove", &L::valueToMove)
      .Private("fromValue", &L::fromValue)
      .Field("_time", &L::_time)
      .Field("divVal", &L::divVal)
      .Op("ScaleLiquidVolume", &L::ScaleLiquidVolume);
}

void LiquidScaler::Start() {
  fromValue = liquid->level;
}

void LiquidScaler::ScaleLiquidVolume() {
  // A step of 1/0 would send the target to infinity and the level with it.
  if (divVal == 0) {
    scene().ReportFault("divVal is 0, so the liquid has no step to rise by", *this, "divVal");
    return;
  }
  valueToMove += 1 / divVal;
  Ref<LiquidScaler> self(this);
  TweenField<&LiquidScaler::fromValue>(valueToMove, *this, _time)
      .SetEase(Ease::Linear)
      .OnUpdate([self] {
        if (self) self->liquid->SetLevel(self->fromValue);
      });
}

}  // namespace sc
