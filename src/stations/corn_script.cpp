/*
 * Registers the corn model's component and its four designer fields, with no behaviour of its own.
 */
#include "stations/corn_script.h"

#include "platform/files/registry.h"

namespace sc {

// The peeler uses a copy's transform and game object but none of these fields, so nothing is
// declared as needed.
void CornScript::Register(Registry& r) {
  r.Component<CornScript>("CornScript")
      .Describe("One corn model that the corn peeler peels.")
      .Field("cornPieces", &CornScript::cornPieces)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("parent", &CornScript::parent)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("validate", &CornScript::validate)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("cube", &CornScript::cube)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .NeedsNothing();
}

}  // namespace sc
