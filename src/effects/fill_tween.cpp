/*
 * Starts a linear tween in the owner's scene: get supplies the value, set stores it, and afterStep
 * is hooked to the tween's updates to show it.
 */
#include "effects/fill_tween.h"

#include <utility>

#include "platform/core/scene.h"
#include "platform/motion/easing.h"
#include "platform/motion/tween.h"

namespace sc {

void TweenLinear(const Component& owner, std::function<float()> get, std::function<void(float)> set,
                 float to, float duration, std::function<void()> afterStep) {
  owner.scene()
      .tweens()
      .To(owner.handle(), std::move(get), std::move(set), to, duration)
      .SetEase(Ease::Linear)
      .OnUpdate(std::move(afterStep));
}

}  // namespace sc
