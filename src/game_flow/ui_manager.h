#pragma once
// The harvest counters: one per crop, each shown on its own screen label.
// Crop codes: 0 sugarcane, 1 corn; any other code is ignored.
#include "platform/core/component.h"

namespace sc {

class Registry;
class Scene;
class TextLabel;

class UiManager : public Component {
 public:
  Ref<TextLabel> sugarCaneText;
  Ref<TextLabel> cornText;
  int sugarCaneTextCounter = 0;
  int cornTextCounter = 0;
  // _instance lives in the scene's statics: instance(scene).

  static void Register(Registry& r);
  // UiManager._instance: null until a manager has woken in this scene.
  static Ref<UiManager> instance(Scene& scene);

  void Awake() override;
  void UpdateText(int temp);
  void UpdateTextToZero(int temp);
};

}  // namespace sc
