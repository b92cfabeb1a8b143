#include "machines/big_sugarcane_script.h"

#include "platform/physics.h"
#include "platform/registry.h"

namespace sc {

void BigSugarcaneScript::Register(Registry& r) {
  using B = BigSugarcaneScript;
  using S = B::CurrentState;
  r.Enum<S>("BigSugarcaneScript.CurrentState",
            {{"idle", S::idle}, {"MovingForward", S::MovingForward}});
  r.Component<B>("BigSugarcaneScript")
      .Field("rbs", &B::rbs)
      .Private("forwardPath", &B::forwardPath)
      .Field("currentIndex", &B::currentIndex)
      .Field("speed", &B::speed)
      .Field("timeToLook", &B::timeToLook)
      .Field("isGoingSugarcane", &B::isGoingSugarcane)
      .Private("currentState", &B::currentState)
      .Private("val", &B::val);
}

}  // namespace sc
