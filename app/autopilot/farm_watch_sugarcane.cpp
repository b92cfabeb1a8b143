// The farm watch's look at the crushers and sugar makers.
#include "autopilot/farm_watch.h"

#include "delivery/simple_trigger_handler.h"
#include "machines/big_sugar_maker_machine.h"
#include "machines/big_sugarcane_script.h"
#include "machines/sugar_block_script.h"
#include "machines/sugarcane_big_machine_manager.h"
#include "platform/core/game_object.h"

namespace sc {

namespace {

Transform& RootOf(Transform& t) {
  Transform* r = &t;
  while (r->parent()) r = r->parent();
  return *r;
}

// Compares each pooled piece, from `at` on in `seen`, with whether it moves forward now; counts
// those that stopped and leaves `seen` holding now. Returns where the next pool starts.
template <class Piece>
size_t CountStopped(const List<Ref<Piece>>& pool, std::vector<bool>& seen, size_t at,
                    int& stopped) {
  // The pools are made on the machine's start, which may come late: the station wakes when
  // the camera first arrives.
  if (seen.size() < at + pool.size()) seen.resize(at + pool.size(), false);
  for (const Ref<Piece>& p : pool) {
    const Piece* piece = p.get();
    bool now = piece && piece->gameObject().activeSelf() &&
               piece->currentState == Piece::CurrentState::MovingForward;
    if (seen[at] && !now) ++stopped;
    seen[at++] = now;
  }
  return at;
}

// A crusher's canes of both stages, a sugar maker's blocks: how many stopped since the last look.
int StoppedSinceLastLook(WatchedSugarcaneStation& s) {
  int stopped = 0;
  if (const SugarcaneBigMachineManager* m = s.crusher.get()) {
    size_t at = CountStopped(m->spawnedSugarCaneObjects, s.moving, 0, stopped);
    CountStopped(m->spawnedSugarCaneObjects2, s.moving, at, stopped);
  } else if (const BigSugarMakerMachine* m = s.sugarMaker.get()) {
    CountStopped(m->spawnedSugarBlocks, s.moving, 0, stopped);
  }
  return stopped;
}

int BarsShown(const WatchedSugarcaneStation& s) {
  const BigSugarMakerMachine* m = s.sugarMaker.get();
  int n = 0;
  if (!m) return n;
  for (const Ref<SugarBlockScript>& bar : m->spawnedSugarBars) {
    if (const SugarBlockScript* b = bar.get(); b && b->gameObject().activeSelf()) ++n;
  }
  return n;
}

}  // namespace

void FarmWatch::FindSugarcaneStation(GameObject& o) {
  WatchedSugarcaneStation s;
  if (auto* crusher = o.GetComponent<SugarcaneBigMachineManager>()) {
    s.crusher = Ref<SugarcaneBigMachineManager>(crusher);
    s.isCrusher = true;
  } else if (auto* maker = o.GetComponent<BigSugarMakerMachine>()) {
    s.sugarMaker = Ref<BigSugarMakerMachine>(maker);
  } else {
    return;
  }
  Transform& root = RootOf(o.transform());
  s.root = Ref<Transform>(root);
  s.name = root.gameObject().name();
  sugarcane_.push_back(std::move(s));
}

void FarmWatch::ObserveSugarcaneStations() {
  for (WatchedSugarcaneStation& s : sugarcane_) {
    int stopped = StoppedSinceLastLook(s);
    s.made += stopped;
    (s.isCrusher ? counts_.canesCrushed : counts_.sugarBlocksMade) += stopped;
    s.barsShown = BarsShown(s);
  }
}

const WatchedSugarcaneStation* FarmWatch::SugarcaneStationOf(const WatchedZone& z) const {
  const SimpleTriggerHandler* zone = z.zone.get();
  const Transform* target = zone ? zone->target.get() : nullptr;
  if (!target) return nullptr;
  for (const WatchedSugarcaneStation& s : sugarcane_) {
    const Transform* root = s.root.get();
    if (root && (target == root || target->IsChildOf(*root))) return &s;
  }
  return nullptr;
}

bool FarmWatch::SugarcaneStationAtWork(const WatchedSugarcaneStation& s) const {
  for (bool moving : s.moving) {
    if (moving) return true;
  }
  return false;
}

}  // namespace sc
