#pragma once
// Tweens of one float that several components run: a float field of a component, owned by the
// component, and the vertical local scale of a transform, owned by its object. Both end with
// their owner; neither sets an easing, so they ease out unless the caller says otherwise. The
// target comes first, apart from the duration, so the two cannot be swapped unseen.
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/motion/tween.h"

namespace sc {

class Transform;

// The owner's `Field` runs to `to`. A destroyed owner reads as 0 and takes no writes.
template <auto Field, class C>
TweenHandle TweenField(float to, C& owner, float duration) {
  Ref<C> self(&owner);
  return owner.scene().tweens().To(
      owner.handle(), [self] { return self ? (*self).*Field : 0.0f; },
      [self](float v) {
        if (self) (*self).*Field = v;
      },
      to, duration);
}

// Only the height changes: width and depth stay as they are at each step.
TweenHandle TweenLocalScaleY(float to, Transform& t, float duration);

}  // namespace sc
