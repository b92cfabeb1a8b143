#pragma once
// The bomb on Q: its fuse burns down while the body's rim light pulses faster and faster, it
// explodes and dissolves with its plate, waits, comes back and grows its fuse again (ten times
// faster than it burnt). Each step of the sequence runs at the end of a frame, with that
// frame's time. Q while a sequence runs does nothing.
//
// The three materials are assets shared with whatever else uses them, so quitting puts them
// back to the whole bomb, wherever the sequence was.
#include "platform/core/component.h"

namespace sc {

class Registry;
class Material;
class ParticleEmitter;

class BombController : public Component {
 public:
  Ref<ParticleEmitter> explosionPS;
  Ref<Material> fuseMat;
  Ref<Material> plateMat;
  Ref<Material> mainMat;
  float fuseStartingValue = 1.6f;
  float fuseTargetValue = 0.88f;
  float fuseDuration = 5;
  float dissolveStartingValue = -0.15f;
  float dissolveTargetValue = 1.6f;
  float dissolveDuration = 0.5f;
  float restoreTime = 2;  // read by nothing
  float waitTime = 0;
  float minRimlightScale = 0;
  float maxRimlightScale = 0.4f;
  float minFreq = 2;  // radians per second, fuse lit
  float maxFreq = 8;  // radians per second, fuse burnt down

  static void Register(Registry& r);

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

  Routine loop();

 private:
  // One frame's share of a change of `range` over `duration` seconds; no change when that is
  // not a number (a paused frame of a zero-length step).
  float StepOf(float range, float duration) const;
  void BurnFuse(double startedAt);
  void StepDissolve(float sign);

  float fuseAmount = 0;
  float dissolveAmount = 0;
  float fuseProgress = 0;
  float dissolveProgress = 0;
  float restoreAmount = 0;  // read by nothing
  bool running = false;
  float rimlightValueRange = 0;
};

}  // namespace sc
