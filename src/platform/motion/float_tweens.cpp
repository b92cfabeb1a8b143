/*
 * Runs a transform's vertical scale through its scene's tweens, with the game object as owner.
 */
#include "platform/motion/float_tweens.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace sc {

TweenHandle TweenLocalScaleY(float to, Transform& t, float duration) {
  Ref<Transform> body(t);
  return t.gameObject().scene().tweens().To(
      t.gameObject().handle(), [body] { return body->localScale().y; },
      [body](float y) {
        // Read anew at each step, so changes made to x and z while the tween runs are kept.
        Vec3 s = body->localScale();
        s.y = y;
        body->SetLocalScale(s);
      },
      to, duration);
}

}  // namespace sc
