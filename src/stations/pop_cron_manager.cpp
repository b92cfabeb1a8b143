#include "stations/pop_cron_manager.h"

#include "platform/animation.h"
#include "platform/particles.h"
#include "platform/registry.h"

namespace sc {

// The recorded start positions are the station's own: scenes read them, its start writes them.
void PopCronManager::Register(Registry& r) {
  using P = PopCronManager;
  r.Component<P>("PopCronManager")
      .Field("fireAnim", &P::fireAnim)
      .Field("popCorneStartAnim", &P::popCorneStartAnim)
      .Field("popCornRise", &P::popCornRise)
      .Field("corns", &P::corns)
      .Field("popCorn", &P::popCorn)
      .Field("bowl", &P::bowl)
      .Field("cornParent", &P::cornParent)
      .Field("cornGameObject", &P::cornGameObject)
      .Field("smokeLeft", &P::smokeLeft)
      .Field("smokeRight", &P::smokeRight)
      .Field("time", &P::time)
      .Field("popcornFlyTime", &P::popcornFlyTime)
      .Private("cornInitialPos", &P::cornInitialPos)
      .Private("popCornPos", &P::popCornPos)
      .Private("count", &P::count)
      .Private("counter", &P::counter)
      .Private("once", &P::once);
}

}  // namespace sc
