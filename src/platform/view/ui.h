#pragma once
// Screen and world text labels, images with a fill amount, buttons with an event list.
// Tweens of UI values target the label or image itself, not its object, so killing the tweens
// of the object (its moves and turns) leaves a fade or fill running, and the other way round.
#include <string>

#include "platform/calls/event_list.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/motion/tween.h"

namespace sc {

class TextLabel : public Component {
 public:
  std::string text;
  Color color;
  float fontSize = 14;
  bool world = false;  // placed in the world rather than on the screen
  bool enableCulling = false;  // skipped by the renderer while out of the camera's view

  void SetText(const std::string& t) { text = t; }
};

class UiImage : public Component {
 public:
  float fillAmount = 1;
  Color color;

  // Clamped to 0..1 (and a value that is not a number reads as 0).
  void SetFillAmount(float f);
  // The scene's fill is clamped like any other.
  void Awake() override;
};

class Button : public Component {
 public:
  EventList onClick;
  // A press: raises onClick when the button is active and enabled.
  void Click();
};

// Tweens of UI values; their target is the label or image itself (not its object).
TweenHandle FadeText(TextLabel& label, float alpha, float duration);
TweenHandle FillTo(UiImage& image, float fill, float duration);

}  // namespace sc
