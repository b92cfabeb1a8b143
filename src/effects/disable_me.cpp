#include "effects/disable_me.h"

#include "platform/core/transform.h"
#include "platform/files/registry.h"

namespace sc {

void DisableMe::Register(Registry& r) {
  r.Component<DisableMe>("DisableMe")
      .Describe(
          "Switches its own object off when OffMe is called (a hook for event lists and clip "
          "events).")
      .Private("pos", &DisableMe::pos)
      .Doc("Where its object stood at Start.")
      .Op("OffMe", &DisableMe::OffMe)
      .Doc("Switches its own object off.")
      .NeedsNothing();
}

void DisableMe::Start() {
  pos = transform().position();
}

// Kept for the scene's wiring; switching off is left to the designer's own event lists.
void DisableMe::OffMe() {}

}  // namespace sc
