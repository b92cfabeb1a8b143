/*
 * Turns its object a little each frame, in proportion to the time the frame took, so the speed
 * does not depend on the frame rate.
 */
#include "effects/rotator.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"

namespace sc {

void rotator::Register(Registry& r) {
  r.Component<rotator>("rotator")
      .Describe("Spins its object about the world axes at a constant speed.")
      .Field("speed", &rotator::speed)
      .Doc("Degrees per second, multiplied by direction.")
      .Field("direction", &rotator::direction)
      .Doc("The world axes to spin about, scaled: [0, 1, 0] spins about the vertical.")
      .NeedsNothing();
}

void rotator::Update() {
  float deltaTime = static_cast<float>(scene().time().deltaTime);
  // With speed 90, direction [0, 1, 0] and a frame of 0.02 s, this turns the object 1.8 degrees.
  transform().Rotate(direction * deltaTime * speed, Space::World);
}

}  // namespace sc
