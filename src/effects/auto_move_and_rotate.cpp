#include "effects/auto_move_and_rotate.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"

namespace sc {

void AutoMoveAndRotate::Register(Registry& r) {
  r.Record<RateAndSpace>("RateAndSpace")
      .Field("value", &RateAndSpace::value)
      .Field("space", &RateAndSpace::space);
  r.Component<AutoMoveAndRotate>("AutoMoveAndRotate")
      .Describe("Moves and turns its object at constant rates, driven by an AutoRotateUpdater.")
      .Field("moveUnitsPerSecond", &AutoMoveAndRotate::moveUnitsPerSecond)
      .Field("rotateDegreesPerSecond", &AutoMoveAndRotate::rotateDegreesPerSecond)
      .Field("ignoreTimescale", &AutoMoveAndRotate::ignoreTimescale)
      .Private("m_LastRealTime", &AutoMoveAndRotate::m_LastRealTime)
      .Field("isEffectedByBooster", &AutoMoveAndRotate::isEffectedByBooster)
      .Field("speed", &AutoMoveAndRotate::speed)
      .Field("isotherUpdate", &AutoMoveAndRotate::isotherUpdate)
      .Op("CustomUpdate", &AutoMoveAndRotate::CustomUpdate);
}

// A disabled item never starts, yet its updater still steps it: without this its first
// real-time step would cover all the time since the game began.
void AutoMoveAndRotate::Awake() {
  m_LastRealTime = static_cast<float>(scene().time().realtimeSinceStartup);
}

void AutoMoveAndRotate::Start() {
  m_LastRealTime = static_cast<float>(scene().time().realtimeSinceStartup);
}

void AutoMoveAndRotate::Update() {
  if (isotherUpdate) return;
  CustomUpdate();
}

void AutoMoveAndRotate::CustomUpdate() {
  float deltaTime = static_cast<float>(scene().time().deltaTime);
  if (ignoreTimescale) {
    float now = static_cast<float>(scene().time().realtimeSinceStartup);
    deltaTime = now - m_LastRealTime;
    m_LastRealTime = now;
  }
  transform().Translate(moveUnitsPerSecond.value * deltaTime, moveUnitsPerSecond.space);
  // Boosted items only travel.
  if (!isEffectedByBooster) {
    transform().Rotate(rotateDegreesPerSecond.value * deltaTime, rotateDegreesPerSecond.space);
  }
}

}  // namespace sc
