/*
 * Keeps an image's fill within 0 to 1, passes presses to onClick, and builds tweens whose getter
 * and setter test their Ref on each call.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"

namespace sc {

void UiImage::SetFillAmount(float f) {
  // NaN is tested first because std::clamp would not bring it into range; 1.7 becomes 1.
  fillAmount = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

void UiImage::Awake() {
  SetFillAmount(fillAmount);
}

void Button::Click() {
  if (!isActiveAndEnabled()) return;
  onClick.Invoke(*this);
}

TweenHandle FadeText(TextLabel& label, float alpha, float duration) {
  Ref<TextLabel> ref(label);
  return label.scene().tweens().To(
      label.handle(), [ref] { return ref ? ref->color.a : 0.0f; },
      [ref](float a) {
        if (TextLabel* l = ref.get()) l->color.a = a;
      },
      alpha, duration);
}

TweenHandle FillTo(UiImage& image, float fill, float duration) {
  Ref<UiImage> ref(image);
  return image.scene().tweens().To(
      image.handle(), [ref] { return ref ? ref->fillAmount : 0.0f; },
      [ref](float f) {
        // Going through SetFillAmount holds an ease that overshoots to 1.1 at 1.
        if (UiImage* i = ref.get()) i->SetFillAmount(f);
      },
      fill, duration);
}

}  // namespace sc
