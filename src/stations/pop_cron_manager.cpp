#include "stations/pop_cron_manager.h"

#include <algorithm>
#include <functional>

#include "effects/apply_force.h"
#include "platform/core/fault.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/files/registry.h"
#include "platform/motion/animation.h"
#include "platform/motion/spline.h"
#include "platform/physics/physics.h"
#include "platform/view/particles.h"

namespace sc {

namespace {

// A launched piece slows to a drift so its walker, not its fall, decides where it goes.
constexpr float kLaunchedDrag = 5;

template <class T>
T& Need(GameObject& piece, const List<Ref<GameObject>>& list, const char* what) {
  T* c = piece.GetComponent<T>();
  if (!c) throw SceneFault(piece.Path() + " has no " + what, &list);
  return *c;
}

}  // namespace

void PopCronManager::Start() {
  popCornPos = popCorn[0]->transform().position();
  cornInitialPos.clear();
  cornInitialPos.reserve(corns.size());
  for (int i = 0; i < corns.Count(); ++i)
    cornInitialPos.push_back(corns[i]->transform().position());
  recorded_ = true;
}

void PopCronManager::SetFire() {
  fireAnim->SetBool("Fire", true);
}

void PopCronManager::PlayLeftSmoke() {
  smokeRight->Stop();
  smokeLeft->Stop();
  smokeLeft->Play();
}

// The rise comes with the third puff on the right and every later one; the count lives as
// long as the component.
void PopCronManager::PlayRightSmoke() {
  smokeLeft->Stop();
  smokeRight->Play();
  ++count;
  if (count >= 3) RisePopCorn();
}

void PopCronManager::RisePopCorn() {
  popCornRise->SetBool("Rise", true);
}

void PopCronManager::PopCorns() {
  // Finished routines leave the list, so it holds only what a reset may have to stop.
  RoutineScheduler& routines = scene().routines();
  std::erase_if(popping_, [&](RoutineId id) { return !routines.IsRunning(id); });
  popping_.push_back(StartCoroutine(ActivePopCorn()));
}

void PopCronManager::StartPopcornStartAnim() {
  popCorneStartAnim->SetBool("Popcornstart", true);
}

void PopCronManager::CapMoveUp() {
  popCorneStartAnim->SetBool("Up", true);
}

void PopCronManager::CapRemove() {
  popCorneStartAnim->SetBool("Cooked", true);
}

// Both smokes start on top of whatever is running.
void PopCronManager::PopCornIdle() {
  popCorneStartAnim->SetBool("Idle", true);
  smokeLeft->Play();
  smokeRight->Play();
}

void PopCronManager::PopcornCooked() {
  smokeLeft->Stop();
  smokeRight->Stop();
  fireAnim->SetBool("Fire", false);
  StartCoroutine(PopCornSplineMove());
}

void PopCronManager::Bowl() {
  bowl->SetActive(false);
}

void PopCronManager::BowlCornParentChange() {
  cornGameObject->transform().SetParent(&cornParent->transform(), true);
}

Routine PopCronManager::ActivePopCorn() {
  return Pop(Ref<PopCronManager>(this));
}

Routine PopCronManager::PopCornSplineMove() {
  return Launch(Ref<PopCronManager>(this));
}

// Kernel i becomes piece i, one every `time` seconds; the last piece of the list never pops
// here. The lid's start is asked for from pop (N - 55) / 2 on, again at every later pop.
Routine PopCronManager::Pop(Ref<PopCronManager> self) {
  for (int i = 0; i < self->popCorn.Count() - 1;) {
    GameObject& piece = *self->popCorn[i];
    GameObject& kernel = *self->corns[i];
    piece.transform().SetPosition(kernel.transform().position());
    piece.SetActive(true);
    kernel.SetActive(false);
    if (i >= (self->popCorn.Count() - 55) / 2) self->StartPopcornStartAnim();
    co_await Wait(self->time);
    ++self->counter;
    ++i;
  }
}

// Each piece in turn is put on its path: walker on (if it still has one), no more throws,
// and a drag that lets the path lead.
Routine PopCronManager::Launch(Ref<PopCronManager> self) {
  for (int i = 0; i < self->popCorn.Count(); ++i) {
    GameObject& piece = *self->popCorn[i];
    if (SplineWalker* walker = LiveWalker(piece)) walker->SetEnabled(true);
    Need<ApplyForce>(piece, self->popCorn, "ApplyForce").SetEnabled(false);
    Need<RigidBody>(piece, self->popCorn, "RigidBody").drag = kLaunchedDrag;
    co_await Wait(self->popcornFlyTime);
  }
}

void PopCronManager::OnDisable() {
  popCorneStartAnim->SetBool("Restart", false);
  for (RoutineId id : popping_) StopCoroutine(id);
  popping_.clear();
  PutBack();
}

// The kernels back in the bowl where they started (hidden if they popped), the controllers
// back to rest, and every piece still listed back at the start, hidden and ready to be thrown.
// Pieces the detector took stay where they landed; "Idle", the smoke and the puff count stay.
void PopCronManager::PutBack() {
  for (int i = 0; i < corns.Count(); ++i) {
    Transform& kernel = corns[i]->transform();
    kernel.SetParent(&bowl->transform(), true);
    if (recorded_) kernel.SetPosition(cornInitialPos[i]);
  }
  bowl->SetActive(true);
  popCornRise->SetBool("Rise", false);
  fireAnim->SetBool("Fire", false);
  popCorneStartAnim->SetBool("Up", false);
  popCorneStartAnim->SetBool("Cooked", false);
  popCorneStartAnim->SetBool("Popcornstart", false);
  for (int i = 0; i < popCorn.Count(); ++i) {
    GameObject& piece = *popCorn[i];
    if (SplineWalker* walker = LiveWalker(piece)) walker->SetEnabled(false);
    Need<ApplyForce>(piece, popCorn, "ApplyForce").SetEnabled(true);
    if (recorded_) piece.transform().SetPosition(popCornPos);
    piece.SetActive(false);
  }
}

void PopCronManager::Register(Registry& r) {
  using P = PopCronManager;
  // Called by name, the two routines start afresh on this station.
  r.Component<P>("PopCronManager")
      .Describe("The popcorn maker station.")
      .Field("fireAnim", &P::fireAnim)
      .Field("popCorneStartAnim", &P::popCorneStartAnim)
      .Field("popCornRise", &P::popCornRise)
      .Field("corns", &P::corns)
      .Field("popCorn", &P::popCorn)
      .Field("bowl", &P::bowl)
      .Field("cornParent", &P::cornParent)
      .Field("cornGameObject", &P::cornGameObject)
      .Field("smokeLeft", &P::smokeLeft)
      .Field("smokeRight", &P::smokeRight)
      .Field("time", &P::time)
      .Field("popcornFlyTime", &P::popcornFlyTime)
      .Private("cornInitialPos", &P::cornInitialPos)
      .Private("popCornPos", &P::popCornPos)
      .Private("count", &P::count)
      .Private("counter", &P::counter)
      .Private("once", &P::once)
      .Op("SetFire", &P::SetFire)
      .Op("PlayLeftSmoke", &P::PlayLeftSmoke)
      .Op("PlayRightSmoke", &P::PlayRightSmoke)
      .Op("RisePopCorn", &P::RisePopCorn)
      .Op("PopCorns", &P::PopCorns)
      .Op("StartPopcornStartAnim", &P::StartPopcornStartAnim)
      .Op("CapMoveUp", &P::CapMoveUp)
      .Op("CapRemove", &P::CapRemove)
      .Op("PopCornIdle", &P::PopCornIdle)
      .Op("PopcornCooked", &P::PopcornCooked)
      .Op("Bowl", &P::Bowl)
      .Op("BowlCornParentChange", &P::BowlCornParentChange)
      .OpFn<>("ActivePopCorn", std::function<void(P&)>([](P& p) { p.PopCorns(); }))
      .OpFn<>("PopCornSplineMove",
              std::function<void(P&)>([](P& p) { p.StartCoroutine(p.PopCornSplineMove()); }));
}

}  // namespace sc
