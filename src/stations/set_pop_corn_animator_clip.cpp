#include "stations/set_pop_corn_animator_clip.h"

#include "platform/files/registry.h"
#include "stations/pop_cron_manager.h"

namespace sc {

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
      .Op("CapMove", &S::CapMove)
      .Op("PopCornIdle", &S::PopCornIdle);
}

}  // namespace sc
