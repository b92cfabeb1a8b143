#include "game_flow/text_movement.h"

#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/tween.h"
#include "platform/view/camera.h"
#include "platform/view/ui.h"

namespace sc {

void TextMovement::Awake() {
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
    const Transform& view = cam->transform();
    transform().LookAt(transform().position() + view.forward(), view.up());
  }
  FadeText(label, 0, 1.0f);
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
      .Field("earningText", &TextMovement::earningText)
      .Private("_goldenWaterFactor", &TextMovement::_goldenWaterFactor)
      .Field("changedColor", &TextMovement::changedColor)
      .Field("move", &TextMovement::move)
      .Op("ShowText", &TextMovement::ShowText)
      .Op("DisableObject", &TextMovement::DisableObject)
      .Op("CustomUpdate", &TextMovement::CustomUpdate);
}

}  // namespace sc
