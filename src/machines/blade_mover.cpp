/*
 * Staggers the blades by switching their states one at a time from a routine, while each late
 * update steps the whole list, released or not.
 */
#include "machines/blade_mover.h"

#include "machines/blade_script.h"
#include "platform/core/custom_update.h"
#include "platform/files/registry.h"

namespace sc {

namespace {
constexpr double kFirstRelease = 1;  // seconds after start
}  // namespace

void BladeMover::Start() {
  StartCoroutine(ReleaseBlades());
}

// With a delay of 0.3 the blades go at about 1, 1.3 and 1.6 seconds. Release only writes the
// state, so a blade waits beforehand only if it is set to None; BladeScript's default is MovingUp.
Routine BladeMover::ReleaseBlades() {
  co_await Wait(kFirstRelease);
  for (int i = 0; i < blades.Count(); ++i) {
    blades[i]->currentBladeState = BladeState::MovingUp;
    co_await Wait(delay);
  }
}

void BladeMover::LateUpdate() {
  CustomUpdateEach(*this, blades);
}

void BladeMover::Register(Registry& r) {
  r.Component<BladeMover>("BladeMover")
      .Describe("Drives the crusher's blades in its late update.")
      .Field("blades", &BladeMover::blades)
      .Doc("The blades released one after another and moved each late update.")
      .Field("delay", &BladeMover::delay)
      .Doc(
          "Seconds between one blade's release and the next, the first a second after Start; "
          "the farm uses 0.3.")
      .Field("speed", &BladeMover::speed)
      .Doc("World units per second every blade moves up and down; the farm uses 2.5.")
      .NeedsNothing();
}

}  // namespace sc
