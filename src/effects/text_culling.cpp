/*
 * Finds the text label on its own object at Start and switches the label's culling on once; there
 * is no work per frame.
 */
#include "effects/text_culling.h"

#include "platform/core/game_object.h"
#include "platform/files/registry.h"
#include "platform/view/ui.h"

namespace sc {

void TextCulling::Register(Registry& r) {
  r.Component<TextCulling>("TextCulling")
      .Describe("Lets the renderer skip its world text label while the label is out of view.")
      .Private("label", &TextCulling::label)
      .Doc("The world text label of its object, found at Start.")
      .NeedsSibling("TextLabel", "its label is the one culled");
}

void TextCulling::Start() {
  label = Ref<TextLabel>(gameObject().GetComponent<TextLabel>());
  // The label is used without a test, which relies on the TextLabel sibling that Register declares
  // as needed.
  label->enableCulling = true;
}

}  // namespace sc
