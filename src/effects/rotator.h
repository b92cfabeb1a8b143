#pragma once
// Spins its object about the world axes: direction × speed degrees per second.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sc {

class Registry;

class rotator : public Component {
 public:
  float speed = 0;
  Vec3 direction;

  static void Register(Registry& r);

  void Update() override;
};

}  // namespace sc
