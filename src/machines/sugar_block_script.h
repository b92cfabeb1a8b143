#pragma once
// One sugar block or bar of the sugar maker: its path of points and where along it the piece
// is. The machine moves it; it has no frame step of its own.
#include "platform/component.h"
#include "platform/list.h"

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
};

}  // namespace sc
