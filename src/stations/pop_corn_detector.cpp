/*
 * Ends a popcorn piece's journey when it enters the trigger. OnTriggerEnter checks the tag,
 * removes the piece's walker and then takes the piece out of the manager's popCorn list, which it
 * shares with the station.
 */
#include "stations/pop_corn_detector.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/spline.h"
#include "platform/physics/physics.h"
#include "stations/pop_cron_manager.h"

namespace sc {

void PopCornDetector::Register(Registry& r) {
  r.Component<PopCornDetector>("PopCornDetector")
      .Describe(
          "Where the popcorn paths end: an arriving piece stops and leaves the station's list.")
      .Field("manager", &PopCornDetector::manager)
      .Doc("The popcorn station whose list an arriving piece leaves.")
      .NeedsReference("manager", "arriving pieces leave its list")
      .NeedsSibling("Collider", "a trigger collider is where the paths end")
      .NeedsTag("popcorn", "only arriving pieces with this tag are stopped");
}

// A piece that comes back in (its walker already gone) is only taken off the list again.
void PopCornDetector::OnTriggerEnter(Collider& other) {
  GameObject& piece = other.gameObject();
  if (!piece.CompareTag("popcorn"))
    return scene().Explain(*this, "tag",
                           {{"other", piece}, {"tag", piece.tag()}, {"needs", "popcorn"}});
  // Only the walker component is destroyed; the piece itself stays in the scene where it stopped.
  if (SplineWalker* walker = LiveWalker(piece)) scene().Destroy(*walker);
  // A reference, so the erase below changes the manager's own list and not a copy.
  List<Ref<GameObject>>& list = manager->popCorn;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Ref<GameObject>& p) { return p.get() == &piece; });
  // A piece that is not listed is left alone, since erasing end() would be undefined.
  if (it != list.end()) list.erase(it);
}

}  // namespace sc
