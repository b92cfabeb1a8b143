/*
 * Hides a trolley at Start, shows it on ScaleUpDown, and animates its size with a swell followed
 * by a settle. Each settle is started from the completion callback of its swell, so the two tweens
 * do not pull on the scale together. Target sizes are multiples of scale one and not of the size
 * set in the scene, so a trolley placed at another scale ends up at one.
 */
#include "harvest/object_tweener.h"

#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"
#include "platform/view/renderer.h"

namespace sc {

namespace {
// The text for ScaleUpDownNew in Register repeats this number.
constexpr float kPulseScale = 1.1f;
}  // namespace

void ObjectTweener::Start() {
  // Only the renderers and the canes are switched off here, not the trolley's own object.
  for (int i = 0; i < mesh.Count(); ++i) mesh[i]->SetEnabled(false);
  canes->SetActive(false);
}

void ObjectTweener::ScaleUpDown() {
  // The callback runs after this method has returned, so it holds a Ref. It reads time2 when the
  // swell ends; with the farm's values the motion lasts 0.25 + 0.2 = 0.45 s after the delay.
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

// Takes no account of delay or scaleVal and shows nothing that is hidden. The settle's callback
// calls this method again, so one round lasts time + time2.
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
      .Describe(
          "A trolley of the carried stack: hidden until revealed, then it swells and settles.")
      .Field("scaleVal", &ObjectTweener::scaleVal)
      .Doc(
          "The size the trolley swells to when revealed, times its normal size; the farm uses 1.3.")
      .Field("time", &ObjectTweener::time)
      .Doc("Seconds the swell takes; the farm uses 0.25.")
      .Field("time2", &ObjectTweener::time2)
      .Doc("Seconds the settle back to normal size takes, linearly; the farm uses 0.2.")
      .Field("delay", &ObjectTweener::delay)
      .Doc("Seconds the swell waits after the reveal; the trolley shows at once.")
      .Field("easeType", &ObjectTweener::easeType)
      .Doc("The easing of the swell.")
      .Field("mesh", &ObjectTweener::mesh)
      .Doc("The trolley's renderers, switched off at Start and on when revealed.")
      .Field("canes", &ObjectTweener::canes)
      .Doc("The canes in the trolley, hidden at Start and shown when revealed.")
      .Op("ScaleUpDown", &ObjectTweener::ScaleUpDown)
      .Doc("Reveals the trolley: shows mesh and canes, then swells it to scaleVal and back.")
      .Op("ScaleUpDownNew", &ObjectTweener::ScaleUpDownNew)
      .Doc("Pulses the trolley to 1.1 times its size and back, over and over, without end.")
      .NeedsReference("canes", "hidden at Start and shown on the reveal");
}

}  // namespace sc
