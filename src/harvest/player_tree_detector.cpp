/*
 * Registers a component without fields, operations or needs, so that scenes can go on naming it.
 */
#include "harvest/player_tree_detector.h"

#include "platform/files/registry.h"

namespace sc {

void PlayerTreeDetector::Register(Registry& r) {
  r.Component<PlayerTreeDetector>("PlayerTreeDetector")
      .Describe("A marker on the character that scenes still name; it does nothing.")
      .NeedsNothing();
}

}  // namespace sc
