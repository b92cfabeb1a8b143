#include "harvest/grow_field_class.h"

#include "harvest/crop_trigger.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"

namespace sc {

namespace {
constexpr float kGrowTime = 2.0f;
constexpr float kFirstDelay = 0.01f;
}  // namespace

void GrowFieldClass::Register(Registry& r) {
  r.Record<GrowFieldClass>("GrowFieldClass",
                           "One patch of a field: its crops in the order they grow back, each "
                           "crop's delay and the easing of the 2-second grow.")
      .Field("name", &GrowFieldClass::name)
      .Doc("A label for the designers; nothing reads it.")
      .Field("_crops", &GrowFieldClass::_crops)
      .Doc(
          "The patch's crops, each with a CropTrigger, in wave order; the last one's grow ends "
          "the wave and brings the colliders back.")
      .Field("timeArr", &GrowFieldClass::timeArr)
      .Doc(
          "Seconds each crop of _crops waits before it grows, entry for entry; the editor's "
          "set-up step fills it from _increaseVal.")
      .Field("_val", &GrowFieldClass::_val)
      .Doc("The last delay the editor's set-up step wrote into timeArr, in seconds.")
      .Field("_increaseVal", &GrowFieldClass::_increaseVal)
      .Doc(
          "Seconds between one crop's start and the next in the wave, the first waiting 0.01 s "
          "more; the farm uses 0.15.")
      .Field("easeType", &GrowFieldClass::easeType)
      .Doc("The easing of each crop's grow from nothing to full size.");
}

void GrowFieldClass::SetTimeArray() {
  _val = kFirstDelay;
  timeArr.assign(_crops.size(), 0.0f);
  for (int i = 0; i < timeArr.Count(); ++i) {
    _val += _increaseVal;
    timeArr[i] = _val;
  }
}

void GrowFieldClass::SetScaleToZero() {
  for (const Ref<Transform>& crop : _crops) crop->SetLocalScale(Vec3::Zero());
}

void GrowFieldClass::ScaleUp(Tweens& tweens) {
  ActivateCollider(tweens);
  for (int i = 0; i < _crops.Count(); ++i) {
    Transform& crop = *_crops[i];
    CropTriggerOf(crop).ActivateObject();
    tweens.ScaleTo(crop, Vec3::One(), kGrowTime).SetDelay(timeArr[i]).SetEase(easeType);
  }
}

void GrowFieldClass::ReserveWave() const {
  Transform* last = _crops.empty() ? nullptr : _crops.back().get();
  if (auto* trigger = last ? last->gameObject().GetComponent<CropTrigger>() : nullptr)
    trigger->ReserveWave(_crops.size());
}

void GrowFieldClass::ActivateCollider(Tweens& tweens) {
  // The last crop grows last, so its own tween tells when the whole wave is up; the crops are
  // copied so the wave ends on the patch it started with. The copy goes on that crop's trigger,
  // where it is reused from wave to wave; a last crop without one keeps the copy in the
  // callback, which then reports the missing trigger.
  Transform& last = *_crops[_crops.Count() - 1];
  float delay = timeArr[timeArr.Count() - 1];
  TweenHandle grow = tweens.ScaleTo(last, Vec3::One(), kGrowTime).SetDelay(delay).SetEase(easeType);
  if (auto* trigger = last.gameObject().GetComponent<CropTrigger>()) {
    trigger->HoldWave(_crops);
    grow.OnComplete([wave = Ref<CropTrigger>(trigger)] { wave->EndWave(); });
    return;
  }
  grow.OnComplete([crops = _crops] {
    for (const Ref<Transform>& crop : crops) CropTriggerOf(*crop).ActivateCollider();
  });
}

}  // namespace sc
