/*
 * Turns each tagged cube that enters the trigger into one pooled cube at a drop point.
 * OnTriggerEnter filters by tag, hides the piece and calls Instantiate, which asks ParticleManager
 * for the cube and moves index on. Instantiate is also a registered op, so a drop can be asked for
 * without an entry.
 */
#include "stations/corn_trigger.h"

#include "harvest/particle_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/physics/physics.h"

namespace sc {

namespace {

// Register spells the same tag out in NeedsTag, so a change here has to be made there as well.
constexpr const char* kCornCubesTag = "CornCubes";

}  // namespace

void CornTrigger::Register(Registry& r) {
  r.Component<CornTrigger>("CornTrigger")
      .Describe(
          "Feeds corn cubes to the corn machine: each tagged cube that enters drops one pooled "
          "cube at the next drop point.")
      .Field("cube", &CornTrigger::cube)
      .Doc("Kept from the designers' scenes; nothing in the game reads it.")
      .Field("targets", &CornTrigger::targets)
      .Doc("Drop points, used in turn: each accepted entry drops one pool cube at the next.")
      .Field("index", &CornTrigger::index)
      .Doc("The drop point the next cube falls at.")
      .Op("Instantiate", &CornTrigger::Instantiate)
      .Params({"target"})
      .Doc(
          "Drops the next cube of the pickup manager's pool at targets[index] and moves index on; "
          "target is not used.")
      .NeedsSibling("Collider", "a trigger collider is where loose cubes enter")
      .NeedsTag("CornCubes", "only entering objects with this tag are taken");
}

void CornTrigger::OnTriggerEnter(Collider& other) {
  GameObject& piece = other.gameObject();
  // Anything with another tag ends here, neither hidden nor counted, with the reason passed to
  // Explain.
  if (!piece.CompareTag(kCornCubesTag))
    return scene().Explain(*this, "tag",
                           {{"other", piece}, {"tag", piece.tag()}, {"needs", kCornCubesTag}});
  piece.SetActive(false);
  Instantiate(Ref<Transform>(piece.transform()));
}

void CornTrigger::Instantiate(Ref<Transform> /*target*/) {
  // index moves on only after the drop, so a fault in looking up the target leaves it unchanged.
  // With three targets the drops go to 0, 1, 2, then 0 again.
  ParticleManager::instance(scene())->ActivateCubeCornParticles(targets[index]);
  // targets[index] was there a moment ago, so the list is not empty.
  index = (index + 1) % targets.Count();
}

}  // namespace sc
