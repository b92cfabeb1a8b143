#pragma once
// One sugar block or bar of the sugar maker. While moving forward it travels its path of
// points at the machine's speed, without turning, until its last stop, where it stays in
// sight. The machine drives the blocks; bars are only placed.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class RigidBody;

class SugarBlockScript : public Component {
 public:
  enum class CurrentState { idle = 0, MovingForward = 1 };

  List<Ref<RigidBody>> rbs;
  List<Ref<Transform>> forwardPath;
  int currentIndex = 0;
  float timeToLook = 0;
  CurrentState currentState = CurrentState::idle;
  float val = 0;

  static void Register(Registry& r);

  void CustomUpdate();
  void MoveForward();
  void Move(Ref<Transform> target);
  bool IsReachedTarget(Ref<Transform> target);
};

}  // namespace sc
