#pragma once
// One cane of the big sugarcane machine. While moving forward it travels its path of points at
// the machine's speed, turning towards the point ahead, until its last stop, where it vanishes
// (leaving a left-over piece when it carries sugarcane). The manager drives it.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class RigidBody;

class BigSugarcaneScript : public Component {
 public:
  enum class CurrentState { idle = 0, MovingForward = 1 };

  List<Ref<RigidBody>> rbs;
  List<Ref<Transform>> forwardPath;
  int currentIndex = 0;
  float speed = 0;
  float timeToLook = 0;
  bool isGoingSugarcane = false;
  CurrentState currentState = CurrentState::idle;
  float val = 0;

  static void Register(Registry& r);

  void CustomUpdate();
  void MoveForward();
  void Move(Ref<Transform> target);
  bool IsReachedTarget(Ref<Transform> target);

 private:
  void End();
};

}  // namespace sc
