#include "effects/debug_script.h"

#include "platform/files/registry.h"

namespace sc {

void DebugScript::Register(Registry& r) {
  r.Component<DebugScript>("DebugScript")
      .Describe(
          "An editor-only marker drawn as a cube while a designer works; it does nothing in the "
          "game.")
      .Field("color", &DebugScript::color)
      .Field("scale", &DebugScript::scale);
}

}  // namespace sc
