/*
 * Feeds a two-stage cane crusher from three pools that grow by the same number of copies. Start
 * fills the pools and starts a coroutine that releases the first-stage canes at intervals, each in
 * a lane drawn by generateRandomNumber. Second-stage canes and left-over pieces are released on
 * request, through cursors that walk their pools. Releasing a cane means placing it, showing it
 * and setting its state to MovingForward; from then on Update carries it along by calling its own
 * frame step.
 */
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
  // generateRandomNumber writes the same lane to both fields, so in practice a single lane is
  // barred, and any range holding two different lanes can be drawn from.
  int last;
  int previous;
};

// Whether [min, max) holds a lane other than the taken ones.
bool HasOtherLane(int min, int max, TakenLanes taken) {
  // Of any three values one differs from both, so three looks are enough.
  for (int v = min; v < max && v < min + 3; ++v) {
    // For the range 0 to 4 with lane 0 taken, 0 is passed over and 1 ends the search. For 0 to 1
    // with lane 0 taken, the loop runs out.
    if (v != taken.last && v != taken.previous) return true;
  }
  // An empty range, with min not below max, ends here too, as the loop never starts.
  return false;
}

}  // namespace

void SugarcaneBigMachineManager::Start() {
  SpawnSugarCanes(count);
}

void SugarcaneBigMachineManager::SpawnSugarCanes(int Counter) {
  // The fullest of the three pools decides the room, so each pass of the loop below can add one
  // copy to every pool and they grow in step. Whatever does not fit is reported against count, and
  // the rest is still made.
  int room = PoolRoom(std::max({spawnedSugarCaneObjects.Count(), spawnedSugarCaneObjects2.Count(),
                                spawnedObjs.Count()}),
                      Counter);
  if (room < Counter) ReportFullPool(*this, "count");
  Scene& s = scene();
  for (int i = 0; i < room; ++i) {
    // Entry 0 has to exist and be assigned as soon as there is room for one copy.
    BigSugarcaneScript& first = *sugarCaneObject[0];
    BigSugarcaneScript& cane = AddCopy(s, spawnedSugarCaneObjects, first, baseSp->position(),
                                       first.transform().rotation(), parent.get());
    // Each copy gets its path while still hidden, so it is ready before either release method sets
    // it moving.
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
  // Started only after the loop, so the routine finds the pool already filled.
  StartCoroutine(ActivateMachines());
}

Routine SugarcaneBigMachineManager::ActivateMachines() {
  // The count is read again after each wait, so canes added while the routine sleeps are released
  // as well.
  for (int i = 0; i < spawnedSugarCaneObjects.Count(); ++i) {
    // The lane indexes spawnPoint, which therefore needs at least kLanes entries. Both lane fields
    // start at 0, so the first cane gets lane 1, 2 or 3.
    int lane = generateRandomNumber(0, kLanes);
    BigSugarcaneScript& cane = *spawnedSugarCaneObjects[i];
    Vec3 at = cane.transform().position();
    // World values written as the local position, as the lanes were laid out for it.
    cane.transform().SetLocalPosition({at.x, at.y, spawnPoint[lane]->position().z});
    // Shown only after it has been placed, so the cane is not seen at the point where it was made.
    // The state set next is what lets it travel.
    cane.gameObject().SetActive(true);
    cane.currentState = BigSugarcaneScript::CurrentState::MovingForward;
    // Spaces out the releases: with six canes and a delay of 0.6, the last one sets off about 3
    // seconds after the first.
    co_await Wait(delay);
  }
}

void SugarcaneBigMachineManager::Update() {
  // Both stages are driven from here. The left-over pieces are plain transforms without a step of
  // their own, so they stay where ActivateObjs puts them.
  CustomUpdateEach(*this, spawnedSugarCaneObjects);
  CustomUpdateEach(*this, spawnedSugarCaneObjects2);
}

// The cursors move on once the piece is out, so a call that fails on its place uses no piece.
void SugarcaneBigMachineManager::ActivateMachines2(Ref<Transform> pos) {
  // index is the pool's cursor and is kept between calls, so successive calls hand out successive
  // canes.
  CopyPool canes(spawnedSugarCaneObjects2, index);
  BigSugarcaneScript& cane = canes.Current();
  // The cane takes the whole position of pos, unlike a first-stage cane, which keeps its own x and
  // y and takes only a lane's depth.
  cane.transform().SetPosition(pos->position());
  cane.gameObject().SetActive(true);
  cane.currentState = BigSugarcaneScript::CurrentState::MovingForward;
  canes.Advance();
}

void SugarcaneBigMachineManager::ActivateObjs(Ref<Transform> target) {
  // This pool has its own cursor, objsIndex, so left-over pieces and second-stage canes are used
  // up independently. After the last piece it wraps: with six pieces, the seventh call moves the
  // first one to the new place.
  CopyPool pieces(spawnedObjs, objsIndex);
  Transform& piece = pieces.Current();
  // The drop is taken off the world height alone: a target at height 1 puts the piece at 0.9, with
  // x and z unchanged.
  piece.SetPosition(target->position() - Vec3{0, kLeftOverDrop, 0});
  piece.gameObject().SetActive(true);
  pieces.Advance();
}

void SugarcaneBigMachineManager::EnableDisableParticles(bool temp) {
  // An empty list makes the call do nothing, so a crusher without emitters is fine.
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
  // Checked before any draw, because the loop below ends only when it meets a lane that is not
  // taken. The range 0 to 4 that ActivateMachines asks for always passes.
  if (!HasOtherLane(min, max, {lastRandomNumber, prevRandomNo})) {
    throw SceneFault("generateRandomNumber(" + std::to_string(min) + ", " + std::to_string(max) +
                     ") has no lane other than the last one");
  }
  int r;
  do {
    // Draws again until the lane is free: after lane 2, a range of 0 to 4 can give 0, 1 or 3.
    r = scene().random().Range(min, max);
  } while (r == lastRandomNumber || r == prevRandomNo);
  // Written only once a lane is accepted, so a call that throws leaves the last lane as it was.
  lastRandomNumber = r;
  prevRandomNo = r;
  return r;
}

void SugarcaneBigMachineManager::Register(Registry& r) {
  using M = SugarcaneBigMachineManager;
  // SpawnSugarCanes reports a full pool under the quoted name "count", so the two have to stay the
  // same.
  r.Component<M>("SugarcaneBigMachineManager")
      .Describe("The big sugarcane crusher: blades, conveyor lanes and the canes on them.")
      .Field("sugarCaneObject", &M::sugarCaneObject)
      .Doc("First-stage cane templates; only the first entry is copied.")
      .Field("spawnPoint", &M::spawnPoint)
      .Doc(
          "The lanes of the first-stage canes: a released cane takes the depth (z) of one of the "
          "first 4, never the lane before.")
      .Field("baseSp", &M::baseSp)
      .Doc("Where the first-stage canes are made.")
      .Private("spawnedSugarCaneObjects", &M::spawnedSugarCaneObjects)
      .Doc("The pool of first-stage canes, all released one by one at Start.")
      .Field("parent", &M::parent)
      .Doc("Where the first-stage canes are made under; may be empty, for the scene's root.")
      .Field("forwardPath", &M::forwardPath)
      .Doc("The points a first-stage cane travels, handed to each copy.")
      .Field("sugarCaneObject2", &M::sugarCaneObject2)
      .Doc("The second-stage cane template, released once per piece arriving at the crusher.")
      .Field("spawnPoint2", &M::spawnPoint2)
      .Doc("Where the second-stage canes are made.")
      .Private("spawnedSugarCaneObjects2", &M::spawnedSugarCaneObjects2)
      .Doc("The pool of second-stage canes.")
      .Field("parent2", &M::parent2)
      .Doc("Where the second-stage canes are made under; may be empty.")
      .Field("forwardPath2", &M::forwardPath2)
      .Doc("The points a second-stage cane travels, handed to each copy.")
      .Field("speed", &M::speed)
      .Doc("World units per second every cane of the crusher moves; the farm uses 2.")
      .Field("delay", &M::delay)
      .Doc("Seconds between one first-stage cane's release and the next; the farm uses 0.6.")
      .Field("count", &M::count)
      .Doc(
          "How many canes of each stage, and left-over pieces, Start makes; the farm uses 6. "
          "Past the pool limit the rest are a reported fault.")
      .Field("Obj", &M::Obj)
      .Doc("The template of the left-over piece a sugarcane-carrying cane leaves at its end.")
      .Private("spawnedObjs", &M::spawnedObjs)
      .Doc("The pool of left-over pieces.")
      .Field("spPoint", &M::spPoint)
      .Doc("Where the left-over pieces are made.")
      .Private("objsIndex", &M::objsIndex)
      .Doc("The left-over piece shown next; wraps after the last.")
      .Field("parent3", &M::parent3)
      .Doc("Where the left-over pieces are made under; may be empty.")
      .Private("lastRandomNumber", &M::lastRandomNumber)
      .Doc("The lane drawn last, which the next draw avoids; 0 at first.")
      .Private("prevRandomNo", &M::prevRandomNo)
      .Doc("The lane drawn last too (kept apart, always equal); the next draw avoids it.")
      .Field("particleSystems", &M::particleSystems)
      .Doc("The crusher's emitters, played and stopped by EnableDisableParticles.")
      .Private("index", &M::index)
      .Doc("The second-stage cane released next; wraps after the last.")
      .Op("SpawnSugarCanes", &M::SpawnSugarCanes)
      .Params({"Counter"})
      .Doc(
          "Makes Counter more hidden canes of each stage and left-over pieces, then starts "
          "releasing the first-stage canes.")
      .RoutineOp("ActivateMachines", &M::ActivateMachines)
      .Doc("Releases every first-stage cane in turn, each in a random lane, delay seconds apart.")
      .Op("ActivateMachines2", &M::ActivateMachines2)
      .Params({"pos"})
      .Doc("Releases the next second-stage cane from where pos is; the crusher's mouth calls it.")
      .Op("ActivateObjs", &M::ActivateObjs)
      .Params({"target"})
      .Doc("Shows the next left-over piece 0.1 below target.")
      .Op("EnableDisableParticles", &M::EnableDisableParticles)
      .Params({"temp"})
      .Doc("Plays (true) or stops (false) every emitter of particleSystems.")
      .Op("generateRandomNumber", &M::generateRandomNumber)
      .Params({"min", "max"})
      .Doc(
          "Draws a lane from min up to (not including) max other than the last; a range with "
          "no other lane is a scene fault.")
      .NeedsReference("baseSp", "the first-stage canes are made there")
      .NeedsReference("sugarCaneObject2", "the second-stage canes are its copies")
      .NeedsReference("spawnPoint2", "the second-stage canes are made there")
      .NeedsReference("Obj", "the left-over pieces are its copies")
      .NeedsReference("spPoint", "the left-over pieces are made there");
}

}  // namespace sc
