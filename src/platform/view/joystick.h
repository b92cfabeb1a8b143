#pragma once
// The on-screen joystick and the character mover it drives. The game logic only shows and
// hides the joystick (its object's active flag); the mover turns input into motion.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sc {

class Joystick : public Component {
 public:
  float radius = 100;  // on-screen size, for the viewer

  // The input's direction (length at most 1) while the joystick is shown and enabled; zero
  // while hidden.
  Vec2 Direction() const;
};

// Moves its object on the ground plane at `speed` times the stick's deflection along the
// joystick's direction (stick x to world x, stick y to world z) and turns it towards that
// direction at `turnSpeed` degrees per second. Without a joystick it stands still.
class CharacterMover : public Component {
 public:
  Ref<Joystick> joystick;
  float speed = 5;
  float turnSpeed = 720;

  void Update() override;
};

}  // namespace sc
