/*
 * Passes each clip event straight on and keeps no state of its own, so a repeated event repeats
 * the station's step: CapMoveUp sets the same flag again, while PopCornIdle also calls Play on
 * both smokes again.
 */
#include "stations/set_pop_corn_animator_clip.h"

#include "platform/files/registry.h"
#include "stations/pop_cron_manager.h"

namespace sc {

// Registered as CapMove, although the station's own operation is called CapMoveUp.
void SetPopCornAnimatorClip::CapMove() {
  setPopCornAnimatorClip->CapMoveUp();
}

void SetPopCornAnimatorClip::PopCornIdle() {
  setPopCornAnimatorClip->PopCornIdle();
}

void SetPopCornAnimatorClip::Register(Registry& r) {
  using S = SetPopCornAnimatorClip;
  r.Component<S>("SetPopCornAnimatorClip")
      .Describe(
          "A relay on an animated object of the popcorn station: its clip events reach the station "
          "through it.")
      .Field("setPopCornAnimatorClip", &S::setPopCornAnimatorClip)
      .Doc("The popcorn station the clip events are passed to.")
      .Op("CapMove", &S::CapMove)
      .Doc("Passes on to the station's CapMoveUp.")
      .Op("PopCornIdle", &S::PopCornIdle)
      .Doc("Passes on to the station's PopCornIdle.")
      .NeedsReference("setPopCornAnimatorClip", "the clip events go to it");
}

}  // namespace sc
