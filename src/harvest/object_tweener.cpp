#include "harvest/object_tweener.h"

#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"
#include "platform/view/renderer.h"

namespace sc {

namespace {
constexpr float kPulseScale = 1.1f;
}  // namespace

void ObjectTweener::Start() {
  for (int i = 0; i < mesh.Count(); ++i) mesh[i]->SetEnabled(false);
  canes->SetActive(false);
}

void ObjectTweener::ScaleUpDown() {
  Ref<ObjectTweener> self(this);
  scene()
      .tweens()
      .ScaleTo(transform(), Vec3::One() * scaleVal, time)
      .SetDelay(delay)
      .SetEase(easeType)
      .OnComplete([self] {
        self->scene()
            .tweens()
            .ScaleTo(self->transform(), Vec3::One(), self->time2)
            .SetEase(Ease::Linear);
      });
  // Shown at once, while the swell still waits out its delay.
  for (int i = 0; i < mesh.Count(); ++i) mesh[i]->SetEnabled(true);
  canes->SetActive(true);
}

void ObjectTweener::ScaleUpDownNew() {
  Ref<ObjectTweener> self(this);
  scene()
      .tweens()
      .ScaleTo(transform(), Vec3::One() * kPulseScale, time)
      .SetEase(easeType)
      .OnComplete([self] {
        self->scene()
            .tweens()
            .ScaleTo(self->transform(), Vec3::One(), self->time2)
            .SetEase(Ease::Linear)
            .OnComplete([self] { self->ScaleUpDownNew(); });
      });
}

void ObjectTweener::Register(Registry& r) {
  r.Component<ObjectTweener>("ObjectTweener")
      .Describe("Scales, moves and bounces objects with tweens (a crop's shake, a cane's throw).")
      .Field("scaleVal", &ObjectTweener::scaleVal)
      .Field("time", &ObjectTweener::time)
      .Field("time2", &ObjectTweener::time2)
      .Field("delay", &ObjectTweener::delay)
      .Field("easeType", &ObjectTweener::easeType)
      .Field("mesh", &ObjectTweener::mesh)
      .Field("canes", &ObjectTweener::canes)
      .Op("ScaleUpDown", &ObjectTweener::ScaleUpDown)
      .Op("ScaleUpDownNew", &ObjectTweener::ScaleUpDownNew);
}

}  // namespace sc
