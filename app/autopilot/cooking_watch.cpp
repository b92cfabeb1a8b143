/*
 * Turns the state of the popcorn maker and the egg stove into counts by comparing each look with
 * the one before. Find wipes everything, ties each station to its nearest zone and stores the
 * egg's starting state. Observe then opens or closes a camera visit and looks at the working
 * popcorn copy and the egg, so Find has to run first and Observe once a frame.
 */
#include "autopilot/cooking_watch.h"

#include "delivery/simple_trigger_handler.h"
#include "game_flow/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/motion/animation.h"
#include "platform/physics/physics.h"
#include "platform/view/camera.h"
#include "platform/view/material.h"
#include "stations/egg_system_manager.h"
#include "stations/pop_cron_manager.h"

namespace sc {

namespace {

bool MainCameraOn(const GameManager& m) {
  // An unset main camera counts as off: on() then follows the manager's flag alone, and an open
  // visit cannot end.
  const Camera* cam = m.mainCam.get();
  return cam && cam->gameObject().activeInHierarchy();
}

// Where each station stands: the resting popcorn maker, the egg stove's component.
const Transform* StationOf(const GameManager& m, Cooking c) {
  if (c == Cooking::Popcorn) {
    const GameObject* rest = m.popCornTemp.get();
    // Popcorn needs both the object to spawn and the resting maker; lacking either, the station
    // gets no zone and has() stays false.
    return m.popCornToSpawn.get() && rest ? &rest->transform() : nullptr;
  }
  const EggSystemManager* egg = m.eggSystemManager.get();
  return egg ? &egg->transform() : nullptr;
}

}  // namespace

const char* CookingLabel(Cooking c) {
  return c == Cooking::Popcorn ? "popcorn" : "egg";
}

void CookingWatch::Find(const Ref<GameManager>& manager,
                        const std::vector<Ref<SimpleTriggerHandler>>& zones) {
  *this = CookingWatch();
  manager_ = manager;
  const GameManager* m = manager.get();
  if (!m) return;
  for (Cooking c : {Cooking::Popcorn, Cooking::Egg}) {
    const Transform* station = StationOf(*m, c);
    if (!station) continue;
    float best = 0;
    for (const Ref<SimpleTriggerHandler>& z : zones) {
      const SimpleTriggerHandler* zone = z.get();
      if (!zone || zone->cropType == CropType::SugarCane || zone->cropType == CropType::Corn)
        continue;
      float d = Distance(zone->transform().position(), station->position());
      // An empty slot takes the first candidate whatever `best` holds; after that only a strictly
      // smaller distance wins. Distances 5, 3, 3 give the first of the two 3s.
      if (!zone_[Index(c)] || d < best) {
        zone_[Index(c)] = z;
        best = d;
      }
    }
  }
  // Without this baseline a sandwich already asked for could count as cooked at the first look.
  // Popcorn needs none here, since ObservePopcorn takes its own whenever the working copy changes.
  if (const EggSystemManager* egg = m->eggSystemManager.get()) {
    if (const Material* mat = egg->eggMat.get()) eggColour_ = mat->color();
    if (const AnimationController* s = egg->animSandwich.get())
      sandwich_ = s->GetBool("MakeSandwich");
  }
}

bool CookingWatch::has(Cooking c) const {
  return zone_[Index(c)].get() != nullptr;
}

const SimpleTriggerHandler* CookingWatch::zone(Cooking c) const {
  return zone_[Index(c)].get();
}

Vec3 CookingWatch::ZonePosition(Cooking c) const {
  const SimpleTriggerHandler* zone = zone_[Index(c)].get();
  if (!zone) return {};
  if (const Collider* col = zone->gameObject().GetComponent<Collider>()) return col->WorldCenter();
  return zone->transform().position();
}

bool CookingWatch::on(Cooking c) const {
  const GameManager* m = manager_.get();
  if (!m || MainCameraOn(*m)) return false;
  return c == Cooking::Popcorn ? m->popcornEnabled : m->eggEnabled;
}

void CookingWatch::Observe(bool characterShown, bool followOn) {
  const GameManager* m = manager_.get();
  if (!m) return;
  // One look opens or closes a visit, never both. A flag still on after the return opens no second
  // visit, because on() needs the main camera off.
  if (visiting_ < 0) {
    for (Cooking c : {Cooking::Popcorn, Cooking::Egg}) {
      if (has(c) && on(c)) {
        visiting_ = Index(c);
        ++counts_.visits[visiting_];
        break;
      }
    }
  } else if (MainCameraOn(*m) && characterShown && followOn) {
    visiting_ = -1;
    ++counts_.returns;
  }
  ObservePopcorn();
  ObserveEgg();
}

void CookingWatch::ObservePopcorn() {
  const GameObject* copy = manager_->workingPopcorn().get();
  if (copy != copy_.get()) {
    // A new working copy: what it shows now is where it starts.
    copy_ = manager_->workingPopcorn();
    popcorn_ = Ref<PopCronManager>(copy ? copy->GetComponentInChildren<PopCronManager>() : nullptr);
    kernels_.clear();
    listed_ = pieces_ = 0;
    if (const PopCronManager* p = popcorn_.get()) {
      for (const Ref<GameObject>& k : p->corns) kernels_.push_back(k && k->activeSelf());
      listed_ = pieces_ = p->popCorn.Count();
    }
    return;
  }
  const PopCronManager* p = popcorn_.get();
  if (!p) return;
  for (size_t i = 0; i < kernels_.size() && i < p->corns.size(); ++i) {
    const GameObject* k = p->corns.data()[i].get();
    bool shown = k && k->activeSelf();
    if (kernels_[i] && !shown) ++counts_.popcornPopped;
    kernels_[i] = shown;
  }
  int listed = p->popCorn.Count();
  // Several pieces may land between two looks: 12 listed before and 10 now adds 2. A longer list
  // only moves the baseline.
  if (listed < listed_) counts_.popcornLanded += listed_ - listed;
  listed_ = listed;
}

bool CookingWatch::popcornAtWork() const {
  const PopCronManager* p = popcorn_.get();
  if (!p) return false;
  // Kernels already hidden when the copy was first seen count as popped too. With 10 pieces, 8
  // hidden kernels still mean work; at 9 the answer rests on whether a listed piece is active.
  int popped = 0;
  for (bool shown : kernels_) popped += shown ? 0 : 1;
  // The last piece of the list never pops; every other one pops and flies to the tray.
  if (popped < pieces_ - 1) return true;
  for (const Ref<GameObject>& piece : p->popCorn) {
    if (const GameObject* o = piece.get(); o && o->activeSelf()) return true;
  }
  return false;
}

void CookingWatch::ObserveEgg() {
  const EggSystemManager* egg = manager_->eggSystemManager.get();
  if (!egg) return;
  if (const AnimationController* s = egg->animSandwich.get()) {
    bool asked = s->GetBool("MakeSandwich");
    // The request is remembered even while the stove is off, so switching the stove on later does
    // not count an old one.
    if (asked && !sandwich_ && manager_->eggEnabled) ++counts_.eggsCooked;
    sandwich_ = asked;
  }
  if (const Material* mat = egg->eggMat.get()) {
    Color now = mat->color();
    if (!(now == eggColour_)) ++counts_.eggColourSteps;
    eggColour_ = now;
  }
}

}  // namespace sc
