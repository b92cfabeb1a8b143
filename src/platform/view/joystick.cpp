/*
 * Turns raw stick input into a bounded direction, which the mover reads each update to shift and
 * turn its object.
 */
#include "platform/view/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace sc {

Vec2 Joystick::Direction() const {
  if (!isActiveAndEnabled()) return {};
  Vec2 d = scene().input().joystick();
  float len = d.Length();
  if (!std::isfinite(len)) return {};
  // (3, 4) has length 5 and becomes (0.6, 0.8); shorter input keeps its length, so half a push
  // gives half speed.
  return len > 1.0f ? d * (1.0f / len) : d;
}

void CharacterMover::Update() {
  Joystick* stick = joystick.get();
  if (!stick) return;
  Vec2 d = stick->Direction();
  float len = d.Length();
  if (len < 1e-4f) return;
  float dt = static_cast<float>(scene().time().deltaTime);
  Vec3 dir{d.x, 0, d.y};
  transform().SetPosition(transform().position() + dir * (speed * dt));
  // Turn towards the direction of travel, at most turnSpeed degrees this frame.
  Quat goal = LookRotation(Normalize(dir));
  Quat now = transform().rotation();
  float angle = Angle(now, goal);
  float step = std::max(0.0f, turnSpeed * dt);
  // At 720 degrees a second, 1/60 s allows 12; with 90 to go, Slerp covers 12/90.
  transform().SetRotation(angle <= step || angle < 1e-3f ? goal : Slerp(now, goal, step / angle));
}

}  // namespace sc
