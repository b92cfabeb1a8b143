#include "machines/sugar_block_script.h"

#include "platform/physics.h"
#include "platform/registry.h"

namespace sc {

void SugarBlockScript::Register(Registry& r) {
  using B = SugarBlockScript;
  using S = B::CurrentState;
  r.Enum<S>("SugarBlockScript.CurrentState",
            {{"idle", S::idle}, {"MovingForward", S::MovingForward}});
  r.Component<B>("SugarBlockScript")
      .Field("rbs", &B::rbs)
      .Private("forwardPath", &B::forwardPath)
      .Field("currentIndex", &B::currentIndex)
      .Field("timeToLook", &B::timeToLook)
      .Private("currentState", &B::currentState)
      .Field("val", &B::val);
}

}  // namespace sc
