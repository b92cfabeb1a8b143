#include "effects/pingpong_dissolve.h"

#include <typeinfo>

#include "effects/dissolve_material.h"
#include "effects/fill_tween.h"
#include "platform/core/game_object.h"
#include "platform/files/registry.h"

namespace sc {

void PingpongDissolve::Register(Registry& r) {
  r.Component<PingpongDissolve>("PingpongDissolve")
      .Describe("Dissolves its renderer's material in and out by tweening its _Fill property.")
      .Field("minValue", &PingpongDissolve::minValue)
      .Field("maxValue", &PingpongDissolve::maxValue)
      .Field("mat", &PingpongDissolve::mat)
      .Private("fill", &PingpongDissolve::fill)
      .Private("range", &PingpongDissolve::range)
      .Field("delay", &PingpongDissolve::delay)
      .Private("_tempMinimum", &PingpongDissolve::_tempMinimum)
      .Field("mesh", &PingpongDissolve::mesh)
      .Field("_validate", &PingpongDissolve::_validate)
      .Field("ease", &PingpongDissolve::ease)
      .Field("fromValue", &PingpongDissolve::fromValue)
      .Private("startPosition", &PingpongDissolve::startPosition)
      .Field("time", &PingpongDissolve::time)
      .Op("SetValue", &PingpongDissolve::SetValue)
      .Op("SetValueToZero", &PingpongDissolve::SetValueToZero)
      .Op("ResetMe", &PingpongDissolve::ResetMe);
}

void PingpongDissolve::Start() {
  _tempMinimum = minValue;
  startPosition = transform().localPosition();
}

void PingpongDissolve::OnValidate() {
  if (!_validate) return;
  // A plain mesh renderer only: skinned ones are driven by PingpongDissolveCustom.
  mesh = nullptr;
  for (const auto& c : gameObject().components()) {
    const Component& component = *c;
    if (typeid(component) == typeid(MeshRenderer)) {
      mesh = Ref<MeshRenderer>(static_cast<const MeshRenderer&>(component));
      break;
    }
  }
}

void PingpongDissolve::SetValue() {
  TweenFillTo(maxValue, time);
}

void PingpongDissolve::SetValueToZero() {
  TweenFillTo(minValue, 2.0f);
}

void PingpongDissolve::ResetMe() {
  transform().SetLocalPosition(startPosition);
  SetValueToZero();
  // The fade goes on while the piece is hidden, so it comes back faded out.
  gameObject().SetActive(false);
}

void PingpongDissolve::TweenFillTo(float to, float duration) {
  TweenFromValue(*this, to, duration, [](PingpongDissolve& piece) {
    SetFirstMaterialFloat(piece.mesh.get(), kFillProperty, piece.fromValue);
  });
}

}  // namespace sc
