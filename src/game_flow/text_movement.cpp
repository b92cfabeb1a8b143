/*
 * Runs one showing of a pooled "+1" from start to end. ShowText sets the words and switches the
 * object on; OnEnable then restores the colour, turns the text and starts both the fade and a
 * delayed DisableObject, which switches the object off for its next use.
 */
#include "game_flow/text_movement.h"

#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"
#include "platform/view/camera.h"
#include "platform/view/ui.h"

namespace sc {

void TextMovement::Awake() {
  // Looked up once and kept, so a later change of main camera is not followed.
  _mainCam = Ref<Camera>(Camera::Main(scene()));
}

void TextMovement::OnEnable() {
  TextLabel& label = *earningText;
  // A copy switched off early (the pool does that right after making it) may still have its
  // last fade and hide pending; neither may cut this showing short.
  CancelInvoke("DisableObject");
  scene().tweens().Kill(label.handle());
  label.color = changedColor;
  if (Camera* cam = _mainCam.get()) {
    // The target is one step ahead of the text along the camera's own direction, not the camera
    // itself, so the text lies parallel to the view. With no camera it keeps its rotation.
    const Transform& view = cam->transform();
    transform().LookAt(transform().position() + view.forward(), view.up());
  }
  FadeText(label, 0, 1.0f);
  // The hide comes 0.1 s before the 1 s fade ends, so that fade can still be pending at the next
  // showing. The name must match both the CancelInvoke above and the registered Op.
  Invoke("DisableObject", 0.9);
}

void TextMovement::ShowText() {
  earningText->text = "+1";
  gameObject().SetActive(true);
  move = true;
}

void TextMovement::DisableObject() {
  gameObject().SetActive(false);
  move = false;
}

void TextMovement::Register(Registry& r) {
  r.Component<TextMovement>("TextMovement")
      .Describe("A floating \"+1\" text that rises, fades and hides.")
      .Private("_mainCam", &TextMovement::_mainCam)
      .Doc("The main camera, found at Awake; the text faces the way it looks.")
      .Field("earningText", &TextMovement::earningText)
      .Doc("The label that shows \"+1\" and fades out.")
      .Private("_goldenWaterFactor", &TextMovement::_goldenWaterFactor)
      .Doc("Kept from the designers' scenes; always 1.")
      .Field("changedColor", &TextMovement::changedColor)
      .Doc("The label's colour each time it shows, before it fades to transparent over 1 s.")
      .Field("move", &TextMovement::move)
      .Doc("True from ShowText until the text hides itself 0.9 s after showing.")
      .Op("ShowText", &TextMovement::ShowText)
      .Doc("Sets the label to \"+1\" and shows the text.")
      .Op("DisableObject", &TextMovement::DisableObject)
      .Doc("Hides the text (called 0.9 s after it shows).")
      .Op("CustomUpdate", &TextMovement::CustomUpdate)
      .Doc("Does nothing; the particle manager calls it for every text each frame.")
      .NeedsReference("earningText", "the label that shows and fades");
}

}  // namespace sc
