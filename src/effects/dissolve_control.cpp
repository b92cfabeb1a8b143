#include "effects/dissolve_control.h"

#include "effects/dissolve_material.h"
#include "platform/files/registry.h"

namespace sc {

void DissolveControl::Register(Registry& r) {
  r.Component<DissolveControl>("DissolveControl")
      .Describe("Fills or empties a dissolve material (setFill, setReverseFill).")
      .Field("minValue", &DissolveControl::minValue)
      .Field("maxValue", &DissolveControl::maxValue)
      .Private("valueRange", &DissolveControl::valueRange)
      .Field("_meshRenderer", &DissolveControl::_meshRenderer)
      .Op("setFill", &DissolveControl::setFill)
      .Params({"_fillPercentage"})
      .Op("setReverseFill", &DissolveControl::setReverseFill);
}

void DissolveControl::Start() {
  valueRange = maxValue - minValue;
}

void DissolveControl::setFill(float _fillPercentage) {
  SetFirstMaterialFloat(_meshRenderer.get(), kFillProperty,
                        minValue + valueRange * _fillPercentage);
}

void DissolveControl::setReverseFill() {
  SetFirstMaterialFloat(_meshRenderer.get(), kFillProperty, minValue);
}

}  // namespace sc
