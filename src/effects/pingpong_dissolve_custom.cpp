#include "effects/pingpong_dissolve_custom.h"

#include <memory>

#include "effects/dissolve_material.h"
#include "effects/fill_tween.h"
#include "platform/files/registry.h"

namespace sc {

void PingpongDissolveCustom::Register(Registry& r) {
  r.Component<PingpongDissolveCustom>("PingpongDissolveCustom")
      .Describe("A dissolve in and out of a material property of the designer's choosing.")
      .Field("minValue", &PingpongDissolveCustom::minValue)
      .Field("maxValue", &PingpongDissolveCustom::maxValue)
      .Field("mat", &PingpongDissolveCustom::mat)
      .Private("fill", &PingpongDissolveCustom::fill)
      .Private("range", &PingpongDissolveCustom::range)
      .Field("delay", &PingpongDissolveCustom::delay)
      .Private("_tempMinimum", &PingpongDissolveCustom::_tempMinimum)
      .Field("mesh", &PingpongDissolveCustom::mesh)
      .Field("meshrend", &PingpongDissolveCustom::meshrend)
      .Field("_validate", &PingpongDissolveCustom::_validate)
      .Field("ease", &PingpongDissolveCustom::ease)
      .Field("fromValue", &PingpongDissolveCustom::fromValue)
      .Field("time", &PingpongDissolveCustom::time)
      .Field("isComing", &PingpongDissolveCustom::isComing)
      .Op("SetValue", &PingpongDissolveCustom::SetValue)
      .Op("SetValueToZeroCustom", &PingpongDissolveCustom::SetValueToZeroCustom)
      .Op("SetValueToZero", &PingpongDissolveCustom::SetValueToZero);
}

void PingpongDissolveCustom::Start() {
  _tempMinimum = minValue;
}

void PingpongDissolveCustom::WriteFill(float value) {
  if (MeshRenderer* single = meshrend.get()) {
    SetFirstMaterialFloat(single, kFillProperty, value);
    return;
  }
  // A destroyed entry has nothing left to dissolve.
  for (const Ref<SkinnedMeshRenderer>& skinned : mesh) {
    SetFirstMaterialFloat(skinned.get(), kFillProperty, value);
  }
}

void PingpongDissolveCustom::SetValue() {
  TweenFromValue(*this, maxValue, time,
                 [](PingpongDissolveCustom& piece) { piece.WriteFill(piece.fromValue); });
}

void PingpongDissolveCustom::SetValueToZeroCustom() {
  MeshRenderer* single = meshrend.get();
  if (!single) return;
  // Left inverted for good: nothing turns the mask back.
  SetFirstMaterialFloat(single, kInvertMaskProperty, 1.0f);
  SetFirstMaterialFloat(single, kFillProperty, minValue);
  TweenWorkingValue(minValue, maxValue, time);
}

void PingpongDissolveCustom::SetValueToZero() {
  TweenWorkingValue(1.0f, minValue, 2.0f);
}

void PingpongDissolveCustom::TweenWorkingValue(float from, float to, float duration) {
  Ref<PingpongDissolveCustom> self(this);
  auto working = std::make_shared<float>(from);
  TweenLinear(
      *this, [working] { return *working; }, [working](float v) { *working = v; }, to, duration,
      [self, working] {
        if (self) self->WriteFill(*working);
      });
}

}  // namespace sc
