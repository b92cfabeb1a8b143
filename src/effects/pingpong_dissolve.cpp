/*
 * Fades one renderer's material in and out by tweening fromValue and copying it to the fill
 * property as it moves. SetValue and SetValueToZero differ only in target and duration, and both
 * go through TweenFillTo. ResetMe combines the fade out with a return to the place saved at Start,
 * then hides the object. OnValidate is a separate set-up path that can fill in the renderer
 * reference.
 */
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
      .Doc("The _Fill value of the piece faded out.")
      .Field("maxValue", &PingpongDissolve::maxValue)
      .Doc("The _Fill value of the piece dissolved fully in.")
      .Field("mat", &PingpongDissolve::mat)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Private("fill", &PingpongDissolve::fill)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Private("range", &PingpongDissolve::range)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("delay", &PingpongDissolve::delay)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Private("_tempMinimum", &PingpongDissolve::_tempMinimum)
      .Doc("minValue as it was at Start.")
      .Field("mesh", &PingpongDissolve::mesh)
      .Doc("The renderer whose own first material shows _Fill.")
      .Field("_validate", &PingpongDissolve::_validate)
      .Doc("In the editor's set-up step: finds mesh among the object's plain mesh renderers.")
      .Field("ease", &PingpongDissolve::ease)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("fromValue", &PingpongDissolve::fromValue)
      .Doc("The current fill value; tweens move it and _Fill follows.")
      .Private("startPosition", &PingpongDissolve::startPosition)
      .Doc("Where the piece stood at Start; ResetMe puts it back there.")
      .Field("time", &PingpongDissolve::time)
      .Doc("Seconds SetValue takes to dissolve the piece in.")
      .Op("SetValue", &PingpongDissolve::SetValue)
      .Doc("Dissolves the piece in: fromValue goes linearly to maxValue over time seconds.")
      .Op("SetValueToZero", &PingpongDissolve::SetValueToZero)
      .Doc("Fades the piece out: fromValue goes to minValue over 2 s.")
      .Op("ResetMe", &PingpongDissolve::ResetMe)
      .Doc("Puts the piece back where it started, fades it out and hides it.")
      .NeedsReference("mesh", "the fill is shown on its material");
}

void PingpongDissolve::Start() {
  _tempMinimum = minValue;
  // ResetMe depends on this having run. The position is relative to the parent, and ResetMe writes
  // it back the same way, so a piece whose parent has moved returns to its place under that
  // parent.
  startPosition = transform().localPosition();
}

void PingpongDissolve::OnValidate() {
  if (!_validate) return;
  // A plain mesh renderer only: skinned ones are driven by PingpongDissolveCustom.
  mesh = nullptr;
  // mesh has just been cleared, so an object with no match ends with no renderer rather than
  // keeping the earlier one. With several matches the first in component order wins.
  for (const auto& c : gameObject().components()) {
    const Component& component = *c;
    // typeid of the reference gives the object's real type, so a class derived from MeshRenderer
    // does not match, as it would with dynamic_cast. The exact match is also what makes the
    // static_cast below valid.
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
  // The fade out has a fixed length; the time field sets only the length of SetValue.
  TweenFillTo(minValue, 2.0f);
}

void PingpongDissolve::ResetMe() {
  transform().SetLocalPosition(startPosition);
  SetValueToZero();
  // The fade goes on while the piece is hidden, so it comes back faded out.
  gameObject().SetActive(false);
}

void PingpongDissolve::TweenFillTo(float to, float duration) {
  // The tween works on fromValue, so a new fade starts from wherever the last one left it: a piece
  // at 0.6 fades out from 0.6. The callback gets the piece as an argument and needs no captures.
  TweenFromValue(*this, to, duration, [](PingpongDissolve& piece) {
    SetFirstMaterialFloat(piece.mesh.get(), kFillProperty, piece.fromValue);
  });
}

}  // namespace sc
