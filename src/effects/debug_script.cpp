#include "effects/debug_script.h"

#include "platform/registry.h"

namespace sc {

void DebugScript::Register(Registry& r) {
  r.Component<DebugScript>("DebugScript")
      .Field("color", &DebugScript::color)
      .Field("scale", &DebugScript::scale);
}

}  // namespace sc
