#pragma once
// Pulses the rim light of a list of material assets between two strengths, and switches the
// rim light on and off with Space. The assets are shared, so every object using them pulses;
// the switch is put back to off when the game quits.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class Material;

class Highlight : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float freq = 0.5f;  // radians per second of game time
  List<Ref<Material>> mat;

  static void Register(Registry& r);

  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

  // Flips "_Enablerimlight" between 0 and 1 on every material.
  void keyPressed();
  // Writes the current strength to every material.
  void setValue();

 private:
  float scale = 0;
  float range = 0;
};

}  // namespace sc
