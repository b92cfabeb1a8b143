#pragma once
// A popped popcorn piece: each time it is switched on it is thrown upwards with the game
// manager's popSpeed and set on one of the scene's paths, picked at random.
#include "platform/core/component.h"

namespace sc {

class Registry;
class RigidBody;

class ApplyForce : public Component {
 public:
  static void Register(Registry& r);

  void Awake() override;
  void OnEnable() override;

 private:
  Ref<RigidBody> rig;
};

}  // namespace sc
