// The farm watch's look at the juice stations.
#include "autopilot/farm_watch.h"
#include "delivery/simple_trigger_handler.h"
#include "machines/glass_with_juice.h"
#include "machines/sugar_cane_machine.h"
#include "platform/core/game_object.h"

namespace sc {

namespace {

// The fill tween ends exactly on the height; allow for float rounding.
constexpr float kFullMargin = 1e-3f;

// Reads the object's own active switch, not its parents'. An empty reference counts as not shown.
bool Shown(const Ref<Transform>& t) {
  const Transform* x = t.get();
  return x && x->gameObject().activeSelf();
}

}  // namespace

void FarmWatch::FindJuiceStation(GameObject& o) {
  auto* machine = o.GetComponent<SugarCaneMachine>();
  if (!machine) return;
  WatchedJuiceStation s;
  s.machine = Ref<SugarCaneMachine>(machine);
  // "Juice/Station" reads better as "Juice".
  const Transform* parent = o.transform().parent();
  s.name = parent ? parent->gameObject().name() : o.name();
  juice_.push_back(std::move(s));
}

// Counts edges: a glass adds to a total only when it is full or capped now and was not at the last
// look. One that stays full for 100 frames counts once; one emptied and refilled counts again.
void FarmWatch::ObserveJuiceStations() {
  for (WatchedJuiceStation& s : juice_) {
    const SugarCaneMachine* m = s.machine.get();
    if (!m) continue;
    // The glasses are made on the machine's start: the lists grow then.
    size_t n = m->glassWithJuices.size();
    // New entries start as false, so a glass already full when first seen counts as filled on that
    // look.
    s.full.resize(n, false);
    s.capped.resize(n, false);
    float height = m->scaleVals.empty() ? 0.0f : m->scaleVals.front();
    for (size_t i = 0; i < n; ++i) {
      const GlassWithJuice* g = m->glassWithJuices[static_cast<long long>(i)].get();
      const Transform* juice = g ? g->juice.get() : nullptr;
      // The first scale value is the full height: at 0.5, a juice of y 0.4995 is full and one of
      // 0.49 is not. Without a positive height no glass is full, or an empty juice of scale 0
      // would pass.
      bool full = juice && height > 0 && juice->localScale().y >= height - kFullMargin;
      bool capped = g && g->gameObject().activeSelf() && Shown(g->cap) && Shown(g->straw);
      if (full && !s.full[i]) {
        ++s.filled;
        ++counts_.glassesFilled;
      }
      if (capped && !s.capped[i]) {
        ++s.cappedCount;
        ++counts_.glassesCapped;
      }
      s.full[i] = full;
      s.capped[i] = capped;
    }
  }
}

const WatchedJuiceStation* FarmWatch::JuiceStationOf(const WatchedZone& z) const {
  const SimpleTriggerHandler* zone = z.zone.get();
  const Transform* target = zone ? zone->target.get() : nullptr;
  if (!target) return nullptr;
  for (const WatchedJuiceStation& s : juice_) {
    const SugarCaneMachine* m = s.machine.get();
    if (!m) continue;
    const Transform& root = m->transform();
    if (target == &root || target->IsChildOf(root)) return &s;
  }
  return nullptr;
}

bool FarmWatch::JuiceStationAtWork(const WatchedJuiceStation& s) const {
  const SugarCaneMachine* m = s.machine.get();
  if (!m) return false;
  // Glasses made since the last look have not been seen capped.
  for (size_t i = 0; i < m->glassWithJuices.size(); ++i) {
    const GlassWithJuice* g = m->glassWithJuices[static_cast<long long>(i)].get();
    // An index past the remembered list reads as not capped, so a new active glass keeps the
    // station at work until ObserveJuiceStations has seen it finished.
    bool capped = i < s.capped.size() && s.capped[i];
    if (g && g->gameObject().activeSelf() && !capped) return true;
  }
  return false;
}

}  // namespace sc
