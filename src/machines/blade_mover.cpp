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
      .Field("delay", &BladeMover::delay)
      .Field("speed", &BladeMover::speed);
}

}  // namespace sc
