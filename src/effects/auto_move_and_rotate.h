#pragma once
// Moves and spins its object at constant rates, in game time or in real time (real time runs
// on while the game is paused or slowed). Either it steps itself each frame or, with
// isotherUpdate set, an AutoRotateUpdater steps it after all frame updates.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace sc {

class Registry;

class AutoMoveAndRotate : public Component {
 public:
  // A rate per second and the axes it applies along.
  struct RateAndSpace {
    Vec3 value;
    Space space = Space::Self;
  };

  RateAndSpace moveUnitsPerSecond;
  RateAndSpace rotateDegreesPerSecond;
  bool ignoreTimescale = false;
  bool isEffectedByBooster = false;
  float speed = 0;
  bool isotherUpdate = false;

  static void Register(Registry& r);

  void Awake() override;
  void Start() override;
  void Update() override;

  // One step, enabled or not: the updater's way in.
  void CustomUpdate();

 private:
  float m_LastRealTime = 0;
};

}  // namespace sc
