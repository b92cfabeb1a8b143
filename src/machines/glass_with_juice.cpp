#include "machines/glass_with_juice.h"

#include "machines/sugar_cane_machine.h"
#include "platform/registry.h"

namespace sc {

void GlassWithJuice::Register(Registry& r) {
  using G = GlassWithJuice;
  r.Component<G>("GlassWithJuice")
      .Private("machine", &G::machine)
      .Field("juice", &G::juice)
      .Field("cap", &G::cap)
      .Field("straw", &G::straw)
      .Field("objectsToEnable", &G::objectsToEnable)
      .Private("startposition", &G::startposition);
}

}  // namespace sc
