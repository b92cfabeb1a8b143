/*
 * Registers the marker's colour and size as editable fields; the class overrides no start or
 * update method, so it has no per-frame work of its own.
 */
#include "effects/debug_script.h"

#include "platform/files/registry.h"

namespace sc {

void DebugScript::Register(Registry& r) {
  r.Component<DebugScript>("DebugScript")
      .Describe(
          "An editor-only marker drawn as a cube while a designer works; it does nothing in the "
          "game.")
      .Field("color", &DebugScript::color)
      .Doc("The marker cube's colour in the editor.")
      .Field("scale", &DebugScript::scale)
      .Doc("The marker cube's size in the editor.")
      .NeedsNothing();
}

}  // namespace sc
