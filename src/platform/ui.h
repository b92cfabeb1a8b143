#pragma once
// Screen and world text labels, images with a fill amount, buttons with an event list.
#include <string>

#include "platform/component.h"
#include "platform/event_list.h"
#include "platform/math.h"
#include "platform/tween.h"

namespace sc {

class TextLabel : public Component {
 public:
  std::string text;
  Color color;
  float fontSize = 14;
  bool world = false;  // placed in the world rather than on the screen

  void SetText(const std::string& t) { text = t; }
};

class UiImage : public Component {
 public:
  float fillAmount = 1;
  Color color;

  void SetFillAmount(float f);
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
