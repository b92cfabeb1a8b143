#include "effects/rotator.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/registry.h"

namespace sc {

void rotator::Register(Registry& r) {
  r.Component<rotator>("rotator")
      .Describe("Spins its object about the world axes at a constant speed.")
      .Field("speed", &rotator::speed)
      .Field("direction", &rotator::direction);
}

void rotator::Update() {
  float deltaTime = static_cast<float>(scene().time().deltaTime);
  transform().Rotate(direction * deltaTime * speed, Space::World);
}

}  // namespace sc
