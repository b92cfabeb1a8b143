#include "machines/sugarcane_big_machine_manager.h"

#include "machines/big_sugarcane_script.h"
#include "platform/core/custom_update.h"
#include "platform/files/registry.h"
#include "platform/motion/copy_pool.h"
#include "platform/view/particles.h"

namespace sc {

namespace {

// First-stage canes pick one of this many lanes.
constexpr int kLanes = 4;
// A left-over piece lies this far below where its cane ended.
constexpr float kLeftOverDrop = 0.1f;

// The lanes a draw must avoid: the last one chosen, kept in two fields.
struct TakenLanes {
  int last;
  int previous;
};

// Whether [min, max) holds a lane other than the taken ones.
bool HasOtherLane(int min, int max, TakenLanes taken) {
  // Of any three values one differs from both, so three looks are enough.
  for (int v = min; v < max && v < min + 3; ++v) {
    if (v != taken.last && v != taken.previous) return true;
  }
  return false;
}

}  // namespace

void SugarcaneBigMachineManager::Start() {
  SpawnSugarCanes(count);
}

void SugarcaneBigMachineManager::SpawnSugarCanes(int Counter) {
  int room = PoolRoom(std::max({spawnedSugarCaneObjects.Count(), spawnedSugarCaneObjects2.Count(),
                                spawnedObjs.Count()}),
                      Counter);
  if (room < Counter) ReportFullPool(*this, "count");
  Scene& s = scene();
  for (int i = 0; i < room; ++i) {
    BigSugarcaneScript& first = *sugarCaneObject[0];
    BigSugarcaneScript& cane = AddCopy(s, spawnedSugarCaneObjects, first, baseSp->position(),
                                       first.transform().rotation(), parent.get());
    cane.forwardPath = forwardPath;
    cane.gameObject().SetActive(false);

    BigSugarcaneScript& second = *sugarCaneObject2;
    BigSugarcaneScript& cane2 =
        AddCopy(s, spawnedSugarCaneObjects2, second, spawnPoint2->position(),
                second.transform().rotation(), parent2.get());
    cane2.forwardPath = forwardPath2;
    cane2.gameObject().SetActive(false);

    Transform& left = *Obj;
    AddCopy(s, spawnedObjs, left, spPoint->position(), left.rotation(), parent3.get())
        .gameObject()
        .SetActive(false);
  }
  StartCoroutine(ActivateMachines());
}

Routine SugarcaneBigMachineManager::ActivateMachines() {
  for (int i = 0; i < spawnedSugarCaneObjects.Count(); ++i) {
    int lane = generateRandomNumber(0, kLanes);
    BigSugarcaneScript& cane = *spawnedSugarCaneObjects[i];
    Vec3 at = cane.transform().position();
    // World values written as the local position, as the lanes were laid out for it.
    cane.transform().SetLocalPosition({at.x, at.y, spawnPoint[lane]->position().z});
    cane.gameObject().SetActive(true);
    cane.currentState = BigSugarcaneScript::CurrentState::MovingForward;
    co_await Wait(delay);
  }
}

void SugarcaneBigMachineManager::Update() {
  CustomUpdateEach(*this, spawnedSugarCaneObjects);
  CustomUpdateEach(*this, spawnedSugarCaneObjects2);
}

// The cursors move on once the piece is out, so a call that fails on its place uses no piece.
void SugarcaneBigMachineManager::ActivateMachines2(Ref<Transform> pos) {
  CopyPool canes(spawnedSugarCaneObjects2, index);
  BigSugarcaneScript& cane = canes.Current();
  cane.transform().SetPosition(pos->position());
  cane.gameObject().SetActive(true);
  cane.currentState = BigSugarcaneScript::CurrentState::MovingForward;
  canes.Advance();
}

void SugarcaneBigMachineManager::ActivateObjs(Ref<Transform> target) {
  CopyPool pieces(spawnedObjs, objsIndex);
  Transform& piece = pieces.Current();
  piece.SetPosition(target->position() - Vec3{0, kLeftOverDrop, 0});
  piece.gameObject().SetActive(true);
  pieces.Advance();
}

void SugarcaneBigMachineManager::EnableDisableParticles(bool temp) {
  for (int i = 0; i < particleSystems.Count(); ++i) {
    if (temp) {
      particleSystems[i]->Play();
    } else {
      particleSystems[i]->Stop();
    }
  }
}

// A lane never repeats the one before; the first draw avoids lane 0, the fields' start value.
// A range with no other value would draw for ever: that is a fault, not a hang.
int SugarcaneBigMachineManager::generateRandomNumber(int min, int max) {
  if (!HasOtherLane(min, max, {lastRandomNumber, prevRandomNo})) {
    throw SceneFault("generateRandomNumber(" + std::to_string(min) + ", " + std::to_string(max) +
                     ") has no lane other than the last one");
  }
  int r;
  do {
    r = scene().random().Range(min, max);
  } while (r == lastRandomNumber || r == prevRandomNo);
  lastRandomNumber = r;
  prevRandomNo = r;
  return r;
}

void SugarcaneBigMachineManager::Register(Registry& r) {
  using M = SugarcaneBigMachineManager;
  r.Component<M>("SugarcaneBigMachineManager")
      .Describe("The big sugarcane crusher: blades, conveyor lanes and the canes on them.")
      .Field("sugarCaneObject", &M::sugarCaneObject)
      .Field("spawnPoint", &M::spawnPoint)
      .Field("baseSp", &M::baseSp)
      .Private("spawnedSugarCaneObjects", &M::spawnedSugarCaneObjects)
      .Field("parent", &M::parent)
      .Field("forwardPath", &M::forwardPath)
      .Field("sugarCaneObject2", &M::sugarCaneObject2)
      .Field("spawnPoint2", &M::spawnPoint2)
      .Private("spawnedSugarCaneObjects2", &M::spawnedSugarCaneObjects2)
      .Field("parent2", &M::parent2)
      .Field("forwardPath2", &M::forwardPath2)
      .Field("speed", &M::speed)
      .Field("delay", &M::delay)
      .Field("count", &M::count)
      .Field("Obj", &M::Obj)
      .Private("spawnedObjs", &M::spawnedObjs)
      .Field("spPoint", &M::spPoint)
      .Private("objsIndex", &M::objsIndex)
      .Field("parent3", &M::parent3)
      .Private("lastRandomNumber", &M::lastRandomNumber)
      .Private("prevRandomNo", &M::prevRandomNo)
      .Field("particleSystems", &M::particleSystems)
      .Private("index", &M::index)
      .Op("SpawnSugarCanes", &M::SpawnSugarCanes)
      .Params({"Counter"})
      .RoutineOp("ActivateMachines", &M::ActivateMachines)
      .Op("ActivateMachines2", &M::ActivateMachines2)
      .Params({"pos"})
      .Op("ActivateObjs", &M::ActivateObjs)
      .Params({"target"})
      .Op("EnableDisableParticles", &M::EnableDisableParticles)
      .Params({"temp"})
      .Op("generateRandomNumber", &M::generateRandomNumber)
      .Params({"min", "max"});
}

}  // namespace sc
