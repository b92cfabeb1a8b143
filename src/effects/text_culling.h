#pragma once
// Lets the renderer skip its object's world text label while the label is out of view.
#include "platform/core/component.h"

namespace sc {

class Registry;
class TextLabel;

class TextCulling : public Component {
 public:
  static void Register(Registry& r);

  void Start() override;

 private:
  Ref<TextLabel> label;
};

}  // namespace sc
