#pragma once
// One floating "+1" in the world, pooled by the ParticleManager: it faces the way the camera
// looks, fades out and hides itself 0.9 s after it was shown.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sc {

class Registry;
class Camera;
class TextLabel;

class TextMovement : public Component {
 public:
  Ref<TextLabel> earningText;
  Color changedColor;
  bool move = false;

  static void Register(Registry& r);

  void Awake() override;
  void OnEnable() override;
  void ShowText();
  // Nothing to do per frame; the manager still walks every text.
  void CustomUpdate() {}

 private:
  // Reached only through the delayed call that OnEnable schedules (by name, so registered).
  void DisableObject();

  Ref<Camera> _mainCam;
  int _goldenWaterFactor = 1;
};

}  // namespace sc
