/*
 * Dissolves a piece held by either one plain renderer or a list of skinned ones, with WriteFill
 * choosing between them. SetValue tweens the fromValue field, while the two ways out tween a
 * temporary value made for that call and leave fromValue alone. SetValueToZeroCustom works on the
 * single renderer only and also inverts its mask, which is why it runs from minValue up to
 * maxValue to make the piece vanish.
 */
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
      .Doc("The _Fill value of the piece gone.")
      .Field("maxValue", &PingpongDissolveCustom::maxValue)
      .Doc("The _Fill value of the piece fully there.")
      .Field("mat", &PingpongDissolveCustom::mat)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Private("fill", &PingpongDissolveCustom::fill)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Private("range", &PingpongDissolveCustom::range)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("delay", &PingpongDissolveCustom::delay)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Private("_tempMinimum", &PingpongDissolveCustom::_tempMinimum)
      .Doc("minValue as it was at Start.")
      .Field("mesh", &PingpongDissolveCustom::mesh)
      .Doc("The skinned renderers driven when meshrend is not set.")
      .Field("meshrend", &PingpongDissolveCustom::meshrend)
      .Doc("A single renderer to drive instead of mesh; SetValueToZeroCustom needs it.")
      .Field("_validate", &PingpongDissolveCustom::_validate)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("ease", &PingpongDissolveCustom::ease)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("fromValue", &PingpongDissolveCustom::fromValue)
      .Doc("The current fill value of SetValue; _Fill follows it.")
      .Field("time", &PingpongDissolveCustom::time)
      .Doc("Seconds SetValue and SetValueToZeroCustom take.")
      .Field("isComing", &PingpongDissolveCustom::isComing)
      .Doc(
          "True while the piece is arriving: the machine inputs pass it untouched, or treat it as "
          "an arrival.")
      .Op("SetValue", &PingpongDissolveCustom::SetValue)
      .Doc("Dissolves the piece in: fromValue goes linearly to maxValue over time seconds.")
      .Op("SetValueToZeroCustom", &PingpongDissolveCustom::SetValueToZeroCustom)
      .Doc(
          "Inverts meshrend's mask for good and dissolves it from minValue to maxValue over time "
          "seconds.")
      .Op("SetValueToZero", &PingpongDissolveCustom::SetValueToZero)
      .Doc("Fades the piece out from 1 to minValue over 2 s.")
      .NeedsNothing();
}

void PingpongDissolveCustom::Start() {
  _tempMinimum = minValue;
}

void PingpongDissolveCustom::WriteFill(float value) {
  // The single renderer takes precedence: while it is set the skinned list is not touched, even if
  // it has entries. The choice is made on each write, so changing meshrend during a tween
  // redirects the writes that follow.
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
  // The tween moves the field itself, so it starts from the value fromValue holds at the call, and
  // the callback passes each new value on to the materials.
  TweenFromValue(*this, maxValue, time,
                 [](PingpongDissolveCustom& piece) { piece.WriteFill(piece.fromValue); });
}

void PingpongDissolveCustom::SetValueToZeroCustom() {
  MeshRenderer* single = meshrend.get();
  // The inverted dissolve has no fallback to the skinned list, so without the single renderer the
  // call does nothing.
  if (!single) return;
  // Left inverted for good: nothing turns the mask back.
  SetFirstMaterialFloat(single, kInvertMaskProperty, 1.0f);
  // The fill is put at the tween's starting value together with the mask change, so the inverted
  // mask is not left paired with the fill of an earlier dissolve until the tween first writes.
  SetFirstMaterialFloat(single, kFillProperty, minValue);
  TweenWorkingValue(minValue, maxValue, time);
}

void PingpongDissolveCustom::SetValueToZero() {
  // The start is a fixed 1, not the present fill or maxValue: a piece whose fill stands at 0.4
  // goes to 1 first and fades from there.
  TweenWorkingValue(1.0f, minValue, 2.0f);
}

void PingpongDissolveCustom::TweenWorkingValue(float from, float to, float duration) {
  Ref<PingpongDissolveCustom> self(this);
  // The tween outlives this call, so its value cannot be a local variable. The getter, the setter
  // and the update callback share this one float through the pointer, and it is freed when the
  // last of them goes. Each call makes its own, so two overlapping tweens keep separate values
  // though both write the same fill.
  auto working = std::make_shared<float>(from);
  TweenLinear(
      *this, [working] { return *working; }, [working](float v) { *working = v; }, to, duration,
      [self, working] {
        // The piece may be destroyed while the tween is still under way; the reference then tests
        // false and the write is skipped.
        if (self) self->WriteFill(*working);
      });
}

}  // namespace sc
