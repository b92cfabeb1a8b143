#include "stations/corn_peeling_script.h"

#include "effects/auto_move_and_rotate.h"
#include "harvest/particle_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/copy_pool.h"
#include "platform/motion/tween.h"
#include "platform/physics/physics.h"
#include "stations/corn_script.h"

namespace sc {

namespace {

// The ring of corn copies made on start.
constexpr int kCornCopies = 10;
// The solid collider comes back this long after a cycle ends.
constexpr double kColliderBackAfter = 1;

}  // namespace

void CornPeelingScript::Register(Registry& r) {
  using C = CornPeelingScript;
  r.Component<C>("CornPeelingScript")
      .Describe("The corn peeler: lowers, holds and raises each of its corn copies in turn.")
      .Private("cornObject", &C::cornObject)
      .Field("col", &C::col)
      .Field("time", &C::time)
      .Field("_yVal", &C::_yVal)
      .Field("colliderParent", &C::colliderParent)
      .Field("cornPrefab", &C::cornPrefab)
      .Field("_spawnedCornPrefabs", &C::_spawnedCornPrefabs)
      .Field("spawnPoint", &C::spawnPoint)
      .Field("index", &C::index)
      .Private("origY", &C::origY)
      .Field("timeToGoUp", &C::timeToGoUp)
      .Field("delayToGoUp", &C::delayToGoUp)
      .Field("rigidBodyCollider", &C::rigidBodyCollider)
      .Field("_autoMoveAndRotate", &C::_autoMoveAndRotate)
      .Op("MoveObject", &C::MoveObject)
      .Op("EnableCollider", &C::EnableCollider)
      .Op("DeactivateCubes", &C::DeactivateCubes);
}

void CornPeelingScript::Start() {
  _autoMoveAndRotate->SetEnabled(false);
  CopyPool<CornScript> ring(_spawnedCornPrefabs, index);
  int room = ring.Room(kCornCopies);
  if (room < kCornCopies) ReportFullPool(*this, "_spawnedCornPrefabs");
  const CornScript& original = *cornPrefab;
  Vec3 at = spawnPoint->position();
  Quat rotation = original.transform().rotation();
  for (int i = 0; i < room; ++i) ring.Add(scene(), original, at, rotation, &transform());
}

void CornPeelingScript::MoveObject() {
  rigidBodyCollider->SetEnabled(false);
  _autoMoveAndRotate->SetEnabled(true);
  CopyPool<CornScript> ring(_spawnedCornPrefabs, index);
  Transform& copy = ring.Current().transform();
  cornObject = &copy;
  origY = copy.position().y;
  copy.gameObject().SetActive(true);

  // Each cycle keeps its own copy and return height: a later call may point cornObject and
  // origY elsewhere before this cycle is done.
  Ref<CornPeelingScript> self(this);
  Ref<Transform> mine(copy);
  float returnHeight = origY;
  scene()
      .tweens()
      .LocalMoveY(copy, _yVal, time)
      .SetEase(Ease::Linear)
      .OnStart([self] {
        self->colliderParent->SetActive(true);
        self->col->SetEnabled(true);
      })
      .OnComplete([self, mine, returnHeight] { self->Lowered(mine, returnHeight); });
}

void CornPeelingScript::Lowered(Ref<Transform> copy, float returnHeight) {
  _autoMoveAndRotate->SetEnabled(false);
  colliderParent->SetActive(false);
  Ref<CornPeelingScript> self(this);
  scene()
      .tweens()
      .LocalMoveY(*copy, returnHeight, timeToGoUp)
      .SetDelay(delayToGoUp)
      .SetEase(Ease::Linear)
      .OnComplete([self, copy] { self->Raised(copy); });
}

void CornPeelingScript::Raised(Ref<Transform> copy) {
  copy->gameObject().SetActive(false);
  Invoke("EnableCollider", kColliderBackAfter);
  CopyPool<CornScript>(_spawnedCornPrefabs, index).Advance();
}

void CornPeelingScript::EnableCollider() {
  rigidBodyCollider->SetEnabled(true);
}

void CornPeelingScript::DeactivateCubes() {
  for (const Ref<GameObject>& cube : ParticleManager::instance(scene())->_spawnedcubeParticles) {
    cube->SetActive(false);
  }
}

}  // namespace sc
