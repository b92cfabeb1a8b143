/*
 * Runs the corn peeler's cycle as a chain of tweens and callbacks. Start fills the ring of copies;
 * MoveObject then lowers the current copy, Lowered pauses and raises it, and Raised hides it and
 * moves the ring on. Each callback is given the copy it works on, and the return height where
 * needed, so the chain does not depend on cornObject or origY after MoveObject. The ring itself is
 * the list _spawnedCornPrefabs plus index, wrapped in a CopyPool wherever it is needed. Start has
 * to come before MoveObject, which takes its copy from that ring.
 */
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

// The NeedsReference entries are the references the methods use without a null check. cornObject
// is not among them because MoveObject assigns it and nothing here reads it. EnableCollider is
// also the string Raised passes to Invoke, so the two names have to change together.
void CornPeelingScript::Register(Registry& r) {
  using C = CornPeelingScript;
  r.Component<C>("CornPeelingScript")
      .Describe("The corn peeler: lowers, holds and raises each of its corn copies in turn.")
      .Private("cornObject", &C::cornObject)
      .Doc("The copy the latest cycle lowers and raises.")
      .Field("col", &C::col)
      .Doc("A collider switched on as each lowering starts.")
      .Field("time", &C::time)
      .Doc("Seconds the copy takes to go down to _yVal.")
      .Field("_yVal", &C::_yVal)
      .Doc("The local height a copy is lowered to.")
      .Field("colliderParent", &C::colliderParent)
      .Doc("An object shown while a copy goes down and hidden once it is down.")
      .Field("cornPrefab", &C::cornPrefab)
      .Doc("The corn model copied ten times into a ring at Start.")
      .Field("_spawnedCornPrefabs", &C::_spawnedCornPrefabs)
      .Doc("The ring of copies made at Start; a ring with no room for ten is a reported fault.")
      .Field("spawnPoint", &C::spawnPoint)
      .Doc("Where the copies are made.")
      .Field("index", &C::index)
      .Doc("The copy the next cycle takes; moves on (and wraps) when a cycle ends.")
      .Private("origY", &C::origY)
      .Doc("The return height of the latest cycle: the copy's world height when it began.")
      .Field("timeToGoUp", &C::timeToGoUp)
      .Doc("Seconds the copy takes to go back up.")
      .Field("delayToGoUp", &C::delayToGoUp)
      .Doc("Seconds the copy waits down before it goes back up.")
      .Field("rigidBodyCollider", &C::rigidBodyCollider)
      .Doc("A collider off from the start of a cycle until 1 s after its end.")
      .Field("_autoMoveAndRotate", &C::_autoMoveAndRotate)
      .Doc("The moving part, run while a copy goes down; off at Start.")
      .Op("MoveObject", &C::MoveObject)
      .Doc("Runs one peeling cycle on the current copy: down, pause, up, hide, next copy.")
      .Op("EnableCollider", &C::EnableCollider)
      .Doc("Switches rigidBodyCollider back on (1 s after each cycle).")
      .Op("DeactivateCubes", &C::DeactivateCubes)
      .Doc("Hides every corn cube of the pickup manager's pool.")
      .NeedsReference("cornPrefab", "copied into the ring at Start")
      .NeedsReference("spawnPoint", "where the copies are made")
      .NeedsReference("_autoMoveAndRotate", "switched off at Start and on each cycle")
      .NeedsReference("rigidBodyCollider", "switched off each cycle")
      .NeedsReference("colliderParent", "shown while a copy goes down")
      .NeedsReference("col", "switched on as a copy goes down");
}

void CornPeelingScript::Start() {
  _autoMoveAndRotate->SetEnabled(false);
  CopyPool<CornScript> ring(_spawnedCornPrefabs, index);
  int room = ring.Room(kCornCopies);
  if (room < kCornCopies) ReportFullPool(*this, "_spawnedCornPrefabs");
  // spawnPoint supplies only the position; the rotation is the corn model's own.
  const CornScript& original = *cornPrefab;
  Vec3 at = spawnPoint->position();
  Quat rotation = original.transform().rotation();
  // The loop runs to room, not to kCornCopies: if Room answers 7, seven copies are added.
  for (int i = 0; i < room; ++i) ring.Add(scene(), original, at, rotation, &transform());
}

// With time 1, delayToGoUp 0.5 and timeToGoUp 2, the copy is down at 1 s, starts up at 1.5 s, is
// hidden at 3.5 s, and the solid collider returns at 4.5 s.
void CornPeelingScript::MoveObject() {
  rigidBodyCollider->SetEnabled(false);
  _autoMoveAndRotate->SetEnabled(true);
  CopyPool<CornScript> ring(_spawnedCornPrefabs, index);
  Transform& copy = ring.Current().transform();
  cornObject = &copy;
  // Read before the tween is created, while the copy is still at the height it has to return to.
  origY = copy.position().y;
  copy.gameObject().SetActive(true);

  // Each cycle keeps its own copy and return height: a later call may point cornObject and
  // origY elsewhere before this cycle is done.
  Ref<CornPeelingScript> self(this);
  Ref<Transform> mine(copy);
  // A local value goes into the callback: if a copy starts at height 2 and a second call finds it
  // at 1.4, the first cycle still returns to 2 and origY holds 1.4.
  float returnHeight = origY;
  scene()
      .tweens()
      .LocalMoveY(copy, _yVal, time)
      .SetEase(Ease::Linear)
      .OnStart([self] {
        // These two wait for the tween to start, unlike the moving part, which MoveObject switches
        // on at once.
        self->colliderParent->SetActive(true);
        self->col->SetEnabled(true);
      })
      .OnComplete([self, mine, returnHeight] { self->Lowered(mine, returnHeight); });
}

// The moving part and colliderParent go off as soon as the copy is down; the pause is the delay of
// the upward tween, so they are already off while the copy waits.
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
  // Advancing comes at the end of the cycle, so the next MoveObject gets the following copy; in a
  // ring of ten, index 9 goes back to 0.
  CopyPool<CornScript>(_spawnedCornPrefabs, index).Advance();
}

void CornPeelingScript::EnableCollider() {
  rigidBodyCollider->SetEnabled(true);
}

void CornPeelingScript::DeactivateCubes() {
  // The cubes are only made inactive; they stay in the manager's list.
  for (const Ref<GameObject>& cube : ParticleManager::instance(scene())->_spawnedcubeParticles) {
    cube->SetActive(false);
  }
}

}  // namespace sc
