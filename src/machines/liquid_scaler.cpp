/*
 * Turns each call into a further rise of a liquid's level. valueToMove holds the goal and
 * fromValue the level on show; a tween carries the second to the first and passes each value on to
 * the liquid.
 */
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
      .Describe("Raises a liquid's level one step per call, smoothly (ScaleLiquidVolume).")
      .Field("liquid", &L::liquid)
      .Doc("The liquid whose level rises.")
      .Field("valueToMove", &L::valueToMove)
      .Doc(
          "The level the rise heads for; each call adds 1 / divVal. It goes on climbing past "
          "full, where the shown level stops.")
      .Private("fromValue", &L::fromValue)
      .Doc("The level shown now, taken from the liquid at Start.")
      .Field("_time", &L::_time)
      .Doc("Seconds one step's rise takes, linearly; the farm uses 0.6.")
      .Field("divVal", &L::divVal)
      .Doc("How many steps fill the liquid; the farm uses 8. 0 is a reported fault.")
      .Op("ScaleLiquidVolume", &L::ScaleLiquidVolume)
      .Doc(
          "Raises the target level by one step and eases the liquid there over _time seconds; "
          "the crusher's mouth calls it per arriving cane.")
      .NeedsReference("liquid", "its level is what rises");
}

void LiquidScaler::Start() {
  // Only the shown level is taken from the liquid. valueToMove keeps its own setting, so it has to
  // match the liquid's starting level for the first step to be a full one.
  fromValue = liquid->level;
}

void LiquidScaler::ScaleLiquidVolume() {
  // A step of 1/0 would send the target to infinity and the level with it.
  if (divVal == 0) {
    scene().ReportFault("divVal is 0, so the liquid has no step to rise by", *this, "divVal");
    return;
  }
  // With a divVal of 8 each call adds 0.125, so from 0 the goal reaches 1 on the eighth call and
  // 1.125 on the ninth.
  valueToMove += 1 / divVal;
  Ref<LiquidScaler> self(this);
  TweenField<&LiquidScaler::fromValue>(valueToMove, *this, _time)
      .SetEase(Ease::Linear)
      .OnUpdate([self] {
        // The tween may outlast this component, so the Ref is tested before use.
        if (self) self->liquid->SetLevel(self->fromValue);
      });
}

}  // namespace sc
