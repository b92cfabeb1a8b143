/*
 * Turns a fraction into a _Fill value between two set ends and writes it to one renderer's first
 * material. Start works out the range that setFill scales by, so it has to run first.
 */
#include "effects/dissolve_control.h"

#include "effects/dissolve_material.h"
#include "platform/files/registry.h"

namespace sc {

void DissolveControl::Register(Registry& r) {
  r.Component<DissolveControl>("DissolveControl")
      .Describe("Fills or empties a dissolve material (setFill, setReverseFill).")
      .Field("minValue", &DissolveControl::minValue)
      .Doc("The _Fill value for a fraction of 0.")
      .Field("maxValue", &DissolveControl::maxValue)
      .Doc("The _Fill value for a fraction of 1.")
      .Private("valueRange", &DissolveControl::valueRange)
      .Doc("maxValue minus minValue, worked out at Start.")
      .Field("_meshRenderer", &DissolveControl::_meshRenderer)
      .Doc("The renderer whose own first material gets _Fill.")
      .Op("setFill", &DissolveControl::setFill)
      .Params({"_fillPercentage"})
      .Doc(
          "Sets _Fill to minValue plus the fraction of the range (not clamped: outside 0 to 1 goes "
          "past the ends).")
      .Op("setReverseFill", &DissolveControl::setReverseFill)
      .Doc("Sets _Fill back to minValue.")
      .NeedsReference("_meshRenderer", "the fill is written to its material");
}

void DissolveControl::Start() {
  // Worked out once: a later change to either end does not alter the range, though setFill reads
  // minValue afresh.
  valueRange = maxValue - minValue;
}

// With ends of -0.15 and 1.6 the range is 1.75, so a fraction of 0.5 writes 0.725. Before Start
// the range is 0 and any ordinary fraction writes minValue.
void DissolveControl::setFill(float _fillPercentage) {
  SetFirstMaterialFloat(_meshRenderer.get(), kFillProperty,
                        minValue + valueRange * _fillPercentage);
}

void DissolveControl::setReverseFill() {
  SetFirstMaterialFloat(_meshRenderer.get(), kFillProperty, minValue);
}

}  // namespace sc
