#include "stations/egg_system_manager.h"

#include "platform/animation.h"
#include "platform/registry.h"

namespace sc {

void EggSystemManager::Register(Registry& r) {
  using E = EggSystemManager;
  r.Component<E>("EggSystemManager")
      .Field("animSandwich", &E::animSandwich)
      .Field("animFrypan", &E::animFrypan)
      .Field("animFire", &E::animFire)
      .Field("plate", &E::plate)
      .Field("eggMat", &E::eggMat)
      .Private("counter", &E::counter);
}

}  // namespace sc
