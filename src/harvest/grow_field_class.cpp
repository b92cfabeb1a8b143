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
  r.Record<GrowFieldClass>("GrowFieldClass")
      .Field("name", &GrowFieldClass::name)
      .Field("_crops", &GrowFieldClass::_crops)
      .Field("timeArr", &GrowFieldClass::timeArr)
      .Field("_val", &GrowFieldClass::_val)
      .Field("_increaseVal", &GrowFieldClass::_increaseVal)
      .Field("easeType", &GrowFieldClass::easeType);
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
