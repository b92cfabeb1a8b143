/*
 * Sends the container's corns out one at a time from a coroutine that Start launches. Each pass
 * draws a path, pauses, then hands the path to the corn's SplineWalker and shows the corn; the
 * walker does the moving. The corns must therefore carry a walker before their turn comes.
 */
#include "stations/big_container_manager.h"

#include <functional>

#include "platform/core/fault.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/spline.h"

namespace sc {

void BigContainerManager::Register(Registry& r) {
  using B = BigContainerManager;
  r.Component<B>("BigContainerManager")
      .Describe(
          "The big corn container: sends its corns out one by one along the designer's paths.")
      .Field("corns", &B::corns)
      .Doc("The corns sent out, in order; each needs a SplineWalker to take it along its path.")
      .Field("pathManagers", &B::pathManagers)
      .Doc("The paths a corn may be sent along, one picked at random for each.")
      .Field("cornOnTime", &B::cornOnTime)
      .Doc("Seconds between two corns sent out.")
      // Called by name, the sending starts afresh on this container.
      .RoutineOp("ThrowCorns", &B::ThrowCorns)
      .Doc(
          "Starts the sending afresh: each corn in turn, after cornOnTime, is put on a random path "
          "and shown. Start does it once.")
      .NeedsNothing();
}

void BigContainerManager::Start() {
  StartCoroutine(ThrowCorns());
}

Routine BigContainerManager::ThrowCorns() {
  return Throw(Ref<BigContainerManager>(this));
}

// Static with a Ref taken by value: the coroutine frame keeps its own copy of the parameter across
// each pause.
Routine BigContainerManager::Throw(Ref<BigContainerManager> self) {
  for (int i = 0; i < self->corns.Count(); ++i) {
    // The path is drawn before the pause, as the container always did.
    int path = self->scene().random().Range(0, self->pathManagers.Count());
    // The pause comes before the first corn too: with cornOnTime 2, three corns appear at about 2,
    // 4 and 6 seconds.
    co_await Wait(self->cornOnTime);
    GameObject& corn = *self->corns[i];
    auto* walker = corn.GetComponent<SplineWalker>();
    // The throw leaves the loop, so the corns after this one are not sent.
    if (!walker)
      throw SceneFault(corn.Path() + " has no SplineWalker to take a path", &self->corns);
    walker->SetPath(self->pathManagers[path]);
    walker->SetMoveToPath(false);
    // Shown last, once its path is set.
    corn.SetActive(true);
  }
}

}  // namespace sc
