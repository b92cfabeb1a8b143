#include "stations/corn_trigger.h"

#include "harvest/particle_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/physics/physics.h"

namespace sc {

namespace {

constexpr const char* kCornCubesTag = "CornCubes";

}  // namespace

void CornTrigger::Register(Registry& r) {
  r.Component<CornTrigger>("CornTrigger")
      .Describe(
          "Feeds corn cubes to the corn machine: each tagged cube that enters drops one pooled "
          "cube at the next drop point.")
      .Field("cube", &CornTrigger::cube)
      .Field("targets", &CornTrigger::targets)
      .Field("index", &CornTrigger::index)
      .Op("Instantiate", &CornTrigger::Instantiate)
      .Params({"target"});
}

void CornTrigger::OnTriggerEnter(Collider& other) {
  GameObject& piece = other.gameObject();
  if (!piece.CompareTag(kCornCubesTag))
    return scene().Explain(*this, "tag",
                           {{"other", piece}, {"tag", piece.tag()}, {"needs", kCornCubesTag}});
  piece.SetActive(false);
  Instantiate(Ref<Transform>(piece.transform()));
}

void CornTrigger::Instantiate(Ref<Transform> /*target*/) {
  ParticleManager::instance(scene())->ActivateCubeCornParticles(targets[index]);
  // targets[index] was there a moment ago, so the list is not empty.
  index = (index + 1) % targets.Count();
}

}  // namespace sc
