#pragma once
// The corn peeler. On start it makes a ring of ten copies of the corn model at its spawn point;
// each MoveObject is one peeling cycle on the copy at `index`:
//   lowering   the copy is shown and goes down to local height _yVal in `time` (linear) while
//              the moving part runs, `colliderParent` is on and `col` is switched on;
//   pause      the moving part stops and `colliderParent` goes off; after delayToGoUp
//   raising    the copy goes back up in timeToGoUp (linear), is hidden, and `index` moves on
//              to the next copy (back to the first after the last).
// `rigidBodyCollider` is off from the start of the cycle until 1 s after its end.
//
// The return height is the copy's world height when the cycle began, used as a local height:
// the two agree while the peeler sits at height 0, unturned and unscaled, as it does in the farm.
// A MoveObject while a cycle runs takes the same copy again (the index moves only at the end of
// a cycle) and its current height as its return height; each cycle finishes on its own copy.
#include "platform/core/component.h"
#include "platform/core/list.h"

namespace sc {

class Registry;
class Collider;
class CornScript;
class AutoMoveAndRotate;

class CornPeelingScript : public Component {
 public:
  Ref<Transform> cornObject;
  Ref<Collider> col;
  float time = 0;
  float _yVal = 0;
  Ref<GameObject> colliderParent;
  Ref<CornScript> cornPrefab;
  List<Ref<CornScript>> _spawnedCornPrefabs;
  Ref<Transform> spawnPoint;
  int index = 0;
  // origY, the return height of the latest cycle, is private state (below).
  float timeToGoUp = 0;
  float delayToGoUp = 0;
  Ref<Collider> rigidBodyCollider;
  Ref<AutoMoveAndRotate> _autoMoveAndRotate;

  static void Register(Registry& r);

  void Start() override;

  void MoveObject();
  void EnableCollider();
  // Hides every corn cube of the pickup manager's pool; the pool's cursor stays where it is.
  void DeactivateCubes();

 private:
  void Lowered(Ref<Transform> copy, float returnHeight);
  void Raised(Ref<Transform> copy);

  float origY = 0;
};

}  // namespace sc
